// The benchmark's in-memory supplier workbook, kept apart from the grid
// headers (the cell model and the data grid both name an enum TAlignment).
#pragma once

#include <memory>

#include "import/sheettexts.h"

namespace sp {

class TSpreadSheets;

// One sheet "Bestellung" of `rows` data rows below a title row, columns A..I:
// position, quantity, unit, description, second description, article
// number "A-<n>" (n below 150,000, so about a third are not in the table),
// long text, price (empty on every other row), discount.
class TSupplierWorkbook {
 public:
  explicit TSupplierWorkbook(int rows);
  ~TSupplierWorkbook();
  const TSheetTexts& Texts() const { return texts_; }

 private:
  std::unique_ptr<TSpreadSheets> sheets_;
  TSheetTexts texts_;
};

}  // namespace sp
