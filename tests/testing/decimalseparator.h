// Sets the process's decimal separator for one test and puts the old one
// back when it goes. Tests run on one thread; nothing here is thread-safe.
#pragma once

#include "support/formatting.h"

namespace sp {

class DecimalSeparatorScope {
 public:
  explicit DecimalSeparatorScope(char separator) : saved_(FormatSettings().DecimalSeparator) {
    FormatSettings().DecimalSeparator = separator;
  }
  ~DecimalSeparatorScope() { FormatSettings().DecimalSeparator = saved_; }
  DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
  DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

 private:
  char saved_;
};

}  // namespace sp
