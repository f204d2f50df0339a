// The command line of the batch import, `sheetpull --apply`: which program
// path to take, the options, and the usage text with the exit statuses.
// The module's own command line (frame/commandline.h) never starts with an
// option, so a first parameter that is one selects this path.
// Texts are Windows-1252. Pure; raises nothing but allocation failures.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// The exit statuses of `sheetpull --apply`.
enum TBatchExit : int {
  kBatchDone = 0,            // order lines were made and printed
  kBatchBadCommand = 1,      // bad command line; the usage text on stderr
  kBatchNoWorkbook = 2,      // the workbook cannot be read
  kBatchNoArticles = 3,      // the article table cannot be opened
  kBatchNoRules = 4,         // no rules are stored for the workbook's layout, or none proposed
  kBatchNoLines = 5,         // the rules gave no line, or the transfer was refused
  kBatchRulesRefused = 6,    // the stored rules no longer fit and cannot be adapted
};

enum class TBatchFormat { Text, Json, Csv };

struct TBatchOptions {
  std::string Workbook;
  std::string ArticlesFolder;            // plays the order's ConnectPath
  std::optional<std::string> RulesFile;  // else the store below ArticlesFolder
  double TaxRate = 19;
  bool Propose = false;  // a layout without fitting stored rules takes the proposal
  bool ReadableNumbers = false;  // quantities, prices and discounts in the regional form where certain
  TBatchFormat Format = TBatchFormat::Text;
};

struct TBatchCommand {
  enum TKind { Help, Apply, Invalid } Kind = Invalid;
  TBatchOptions Options;  // for Apply
  std::string Error;      // for Invalid: what is wrong, one line
};

// True when `parameters` (after the program name) ask for the batch path:
// the first one is "--apply", "--help" or "-h".
bool IsBatchCommand(const std::vector<std::string>& parameters);

// REQUIRES: IsBatchCommand(parameters). "--apply WORKBOOK" first, then the
// options in any order, each at most once: "--articles DIR" (required),
// "--rules FILE", "--tax RATE" (a number from 0 to 100, "." or "," as the
// decimal point), "--propose", "--numbers", "--json" or "--csv". "--help"
// anywhere asks for help.
TBatchCommand ParseBatchCommand(const std::vector<std::string>& parameters);

// The usage text with the exit statuses, UTF-8, ending with a line break.
std::string BatchUsage();

}  // namespace sp
