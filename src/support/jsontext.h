// JSON string literals for the programs that print JSON: a Windows-1252
// text as a quoted UTF-8 JSON string, with quote, backslash and every
// control character escaped, so any text gives valid JSON. Pure; raises
// nothing but allocation failures.
#pragma once

#include <string>
#include <string_view>

namespace sp {

std::string JsonString(std::string_view ansi);

}  // namespace sp
