// The order lines a transfer builds (TDataLineStack) and their list
// (TDXFDataStack), which writes them into the order-lines grid. The list owns
// its lines. Not thread-safe; raises nothing but allocation failures.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

class TDataGridData;

struct TDataLineStack {
  std::string Marker;        // "*" when the article was found
  std::string ID_Artikel;
  std::string Pos;
  std::string Stueck;
  std::string Einheit;
  std::string Bezeichnung1;
  std::string Bezeichnung2;
  std::string Artikelnummer;
  std::string Langtext;      // becomes the grid row's second line
  std::string Steuer;
  std::string Einzelbetrag;
  std::string Rabatt;
  bool operator==(const TDataLineStack&) const = default;
};

// The line's fields that have an order-line column of the same field name,
// in the grid's order of filling; the marker goes to column 0 and the long
// text to the second line instead.
struct TNamedLineField {
  std::string_view FieldName;
  std::string TDataLineStack::*Field;
};
inline constexpr std::array<TNamedLineField, 10> kNamedLineFields = {{
    {"ID_Artikel", &TDataLineStack::ID_Artikel},
    {"Pos.", &TDataLineStack::Pos},
    {"Einheit", &TDataLineStack::Einheit},
    {"Stueck", &TDataLineStack::Stueck},
    {"Bezeichnung1", &TDataLineStack::Bezeichnung1},
    {"Bezeichnung2", &TDataLineStack::Bezeichnung2},
    {"Artikelnummer", &TDataLineStack::Artikelnummer},
    {"Steuer", &TDataLineStack::Steuer},
    {"Einzelbetrag", &TDataLineStack::Einzelbetrag},
    {"Rabatt", &TDataLineStack::Rabatt},
}};

class TDXFDataStack {
 public:
  void Add(TDataLineStack line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  // REQUIRES: index < Count().
  const TDataLineStack& operator[](size_t index) const { return lines_[index]; }

  // Writes the lines into an order-lines grid (the order-line columns of
  // frame/orderlines.h, found by field name): line i goes into data row
  // i + 1, the first line clearing the grid, every further one appending a
  // row, all in one bulk update. A grid without those columns, or an empty
  // list, leaves the grid unchanged. The long text reaches the grid only
  // while its UseSecondLine is on.
  void FillGrid(TDataGridData& grid) const;

 private:
  std::vector<TDataLineStack> lines_;
};

}  // namespace sp
