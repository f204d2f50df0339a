// The value forms of the XML workbook formats, locale-free: numbers as
// xsd:double ("1.5", "-2E-3"), dates and date-times as ISO 8601
// ("2024-03-01", "2024-03-01T13:45:00.5", a zone suffix ignored) and
// durations ("PT13H45M00S", "P1DT2H"). Each returns false for a text that is
// not of its form and then leaves `result` unchanged; dates outside the years
// 1 to 9999 are not of the form. Date-times come as day counts since
// 30.12.1899, durations as days.
#pragma once

#include <string_view>

namespace sp {

bool ParseXmlNumber(std::string_view text, double& result);
bool ParseIsoDateTime(std::string_view text, double& result);
bool ParseIsoDuration(std::string_view text, double& result);

}  // namespace sp
