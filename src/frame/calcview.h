// What the frame's core asks of its window. The forms implement it; tests
// implement it with a recorder. Every call comes on the owner thread.
#pragma once

#include <cstdint>
#include <string>

namespace sp {

class TCalcView {
 public:
  virtual ~TCalcView() = default;
  // A modal message box with the text (HTML markup); returns when closed.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal warning box: `sentence` tells in German what went wrong and what
  // to do, `detail` is the error's own text; both plain text.
  virtual void ShowFailure(const std::string& sentence, const std::string& detail) = 0;
  // Asks the window to close once the current event is done (a posted close).
  virtual void PostClose() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Makes `monitor` the preferred one and places the window there, forced.
  virtual void PlaceOnMonitor(int32_t monitor) = 0;
  // Moves the window to `monitor`; a monitor that does not exist is ignored.
  virtual void PlaceOnGivenMonitor(int32_t monitor) = 0;
};

}  // namespace sp
