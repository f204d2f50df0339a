// The number formats of an OpenDocument spreadsheet, as Excel number format
// codes (workbook/numberformattext.h shows them): the data styles
// (number:number-style, percentage, currency, scientific, date, time and
// text styles) and the cell styles that name them, from styles.xml and from the
// automatic styles of content.xml, fed to this handler element by element.
//
// What a code holds: the decimal places (and the fewer that are always
// shown; none given: "General", LibreOffice's standard format), grouping, leading zeros (min-integer-digits), the exponent of
// scientific numbers, "%", currency symbols and literal text; day, month
// (as number or name), year, day of week, hours (elapsed when not truncated
// on overflow), minutes, seconds with their decimals, AM/PM. Conditional
// maps (a red negative) are left out: the first style stands for all.
//
// Bounded for untrusted files: at most kMaxStyles styles of each kind, at
// most kMaxCodeLength bytes a code; what lies beyond is dropped. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workbook/xmlstream.h"

namespace sp {

class TOpenDocumentStyles : public TXmlHandler {
 public:
  static constexpr size_t kMaxStyles = 65536;
  static constexpr size_t kMaxCodeLength = 1024;

  void StartElement(std::string_view name, const TXmlAttributes& a) override;
  void EndElement(std::string_view name) override;
  void Text(std::string_view text) override;

  // The index into Codes() of the cell style's number format (through its
  // parents); -1 for a style without one and for an unknown name.
  int32_t FormatIndexOf(std::string_view cellStyle);
  // Windows-1252 codes, by the indices FormatIndexOf gave.
  std::vector<std::string>& Codes() { return codes_; }

 private:
  struct TCellStyle {
    std::string parent;
    std::string dataStyle;
  };
  void AddLiteral(std::string_view utf8);

  std::unordered_map<std::string, std::string> dataStyles_;  // name -> code (UTF-8)
  std::unordered_map<std::string, TCellStyle> cellStyles_;
  std::unordered_map<std::string, int32_t> indexOf_;  // cell style -> index into codes_
  std::vector<std::string> codes_;
  // The data style being read.
  std::string name_;
  std::string code_;
  bool inDataStyle_ = false;
  bool percentage_ = false;
  bool truncate_ = true;
  bool inLiteral_ = false;  // in number:text or number:currency-symbol
  std::string literal_;
};

}  // namespace sp
