/*
 * Turns the parameters after the program name into a TBatchCommand and holds the usage text.
 * IsBatchCommand decides the path from the first parameter alone. ParseBatchCommand looks for a
 * help option anywhere before checking anything else, so help wins over every error. Otherwise
 * "--apply WORKBOOK" must come first, and the rest is walked left to right; the first problem ends
 * the parse with a one-line Error and Kind left at Invalid. Only a walk that ends with an articles
 * folder set yields Apply.
 */
#include "import/batchcommand.h"

#include <algorithm>
#include <cmath>

#include "support/formatting.h"

namespace sp {

namespace {

// Recognised both as the first parameter that selects the batch path and, anywhere in the list, as
// the request for help.
bool IsHelp(std::string_view parameter) { return parameter == "--help" || parameter == "-h"; }

// The rate as the user writes it, with either decimal point; the regional
// separator is whatever the formats hold, so both are mapped to it.
std::optional<double> ParseTaxRate(std::string text) {
  // Every '.' and ',' becomes the regional separator before conversion, so "7.5" and "7,5" read
  // alike whichever separator the formats hold.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; },
                  FormatSettings().DecimalSeparator);
  double rate = 0;
  // The range is inclusive: "0" and "100" pass, while "100.5", "-1" and a text that is no number
  // give nothing.
  if (!TextToFloat(text, rate) || !std::isfinite(rate) || rate < 0 || rate > 100) return std::nullopt;
  return rate;
}

// Kind keeps its default Invalid, so only the message needs setting.
TBatchCommand Invalid(std::string error) {
  TBatchCommand command;
  command.Error = std::move(error);
  return command;
}

}  // namespace

bool IsBatchCommand(const std::vector<std::string>& parameters) {
  return !parameters.empty() && (parameters[0] == "--apply" || IsHelp(parameters[0]));
}

TBatchCommand ParseBatchCommand(const std::vector<std::string>& parameters) {
  TBatchCommand command;
  // All parameters are checked first, so "--apply --help" gives Help even though the workbook is
  // missing.
  if (std::any_of(parameters.begin(), parameters.end(), IsHelp)) {
    command.Kind = TBatchCommand::Help;
    return command;
  }
  // A second parameter that starts with "--" counts as a missing workbook, so a workbook path
  // cannot begin with "--".
  if (parameters.size() < 2 || parameters[0] != "--apply" || parameters[1].starts_with("--"))
    return Invalid("--apply needs the workbook");
  TBatchOptions& options = command.Options;
  options.Workbook = parameters[1];
  // Holds each option name met so far. Values are stepped over by the index and never enter it, so
  // "--articles 5 --tax 5" is no repeat.
  std::vector<std::string> seen;
  for (size_t i = 2; i < parameters.size(); ++i) {
    const std::string& option = parameters[i];
    if (std::find(seen.begin(), seen.end(), option) != seen.end()) return Invalid(option + " is given twice");
    seen.push_back(option);
    if (option == "--propose" || option == "--numbers") {
      (option == "--propose" ? options.Propose : options.ReadableNumbers) = true;
      continue;
    }
    if (option == "--json" || option == "--csv") {
      // Format starts as Text, so the second of two different format options is caught here; the
      // same option twice is caught by the repeat check above.
      if (options.Format != TBatchFormat::Text) return Invalid("--json and --csv exclude each other");
      options.Format = option == "--json" ? TBatchFormat::Json : TBatchFormat::Csv;
      continue;
    }
    if (option != "--articles" && option != "--rules" && option != "--tax") return Invalid("unknown option " + option);
    // The next parameter is taken as the value as it stands, even one starting with "--"; only a
    // missing or empty value is refused.
    if (i + 1 >= parameters.size() || parameters[i + 1].empty()) return Invalid(option + " needs a value");
    const std::string& value = parameters[++i];
    if (option == "--articles") {
      options.ArticlesFolder = value;
    } else if (option == "--rules") {
      options.RulesFile = value;
    } else {
      const std::optional<double> rate = ParseTaxRate(value);
      if (!rate) return Invalid("--tax needs a rate from 0 to 100, not " + value);
      options.TaxRate = *rate;
    }
  }
  // Workbook and articles folder are the only required parts; the rules file, the rate and the
  // flags keep their defaults.
  if (options.ArticlesFolder.empty()) return Invalid("--articles DIR is missing");
  command.Kind = TBatchCommand::Apply;
  return command;
}

std::string BatchUsage() {
  return "usage: sheetpull --apply WORKBOOK --articles DIR [--rules STOREFILE] [--propose] [--numbers]\n"
         "                         [--tax RATE] [--json|--csv]\n"
         "       sheetpull HOSTWINDOW MODE MODULEPATH MONITOR   (started by the host: the import window)\n"
         "\n"
         "Applies the rules stored for the workbook's layout without window and host, and\n"
         "prints the rules, the order lines the import would transfer and its report. Stored\n"
         "rules whose columns moved follow their headers. Nothing is written.\n"
         "\n"
         "  WORKBOOK          .xls, .xlsx, .ods or .csv (the reader is chosen by content)\n"
         "  --articles DIR    the host's database folder: artikelmain.db and the rules store\n"
         "                    DazirAzaortStore/Excel.txt\n"
         "  --rules STOREFILE take the rules from this store file instead\n"
         "  --propose         a layout without stored rules takes rules proposed from its headers\n"
         "  --numbers         quantities, prices and discounts in the regional number form where\n"
         "                    their meaning is certain (\"Zahlen lesbar machen\")\n"
         "  --tax RATE        the tax rate of every line (default 19; \".\" or \",\" as decimal point)\n"
         "  --json            one JSON object: workbook, layout, rules, lines, report, summary\n"
         "  --csv             the lines as CSV on stdout; the report goes to stderr\n"
         "\n"
         "Exit status:\n"
         "  0  order lines were made\n"
         "  1  bad command line\n"
         "  2  the workbook cannot be read\n"
         "  3  the article table cannot be opened\n"
         "  4  no rules are stored for the workbook's layout (or the store cannot be read);\n"
         "     with --propose: no table was found to propose rules for\n"
         "  5  the rules gave no line (the report is printed) or the transfer was refused\n"
         "  6  the stored rules no longer fit the workbook's headers and cannot be adapted\n";
}

}  // namespace sp
