// orderhost: the stand-in for the host order application. It places the
// order of an order file for the module, starts the module and prints what
// the module gave back. See hostsession.h for the run and --help for use.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/hostsession.h"
#include "platform/process.h"
#include "support/files.h"
#include "support/text1252.h"

namespace sp {
namespace {

// Printed whole to stdout for --help and to stderr after each usage problem.
constexpr const char* kUsage =
    "usage: orderhost ORDERFILE [options]\n"
    "\n"
    "Places the order of ORDERFILE (docs/formats/order-file.md) in a new shared\n"
    "section, starts the module, sends it the order when it has shown its window,\n"
    "waits until it has ended and prints what it wrote back.\n"
    "\n"
    "  --module PATH         the module program (default: sheetpull beside orderhost)\n"
    "  --module-folder DIR   the module's third argument, whose key addresses the\n"
    "                        messages (default: the module program's folder)\n"
    "  --json                print the result as JSON\n"
    "  --window N            the host's window number (default: the process number);\n"
    "                        published under the window class T_KORVO_Mainform\n"
    "  --window-arg TEXT     the module's first argument instead of the window number\n"
    "                        (INSTALL or 0: the module finds the window by its class)\n"
    "  --mode N              the module's second argument (default 2)\n"
    "  --monitor N           the module's fourth argument (default -1)\n"
    "  --close-after MS      ask the module to end (SIGTERM, its normal close) MS ms\n"
    "                        after the order was sent\n"
    "  --close-when FILE     ask the module to end once FILE exists\n"
    "  --start-timeout MS    how long to wait for the module's window (default 15000)\n"
    "  --timeout MS          give up MS ms after the start: the module is asked to end\n"
    "                        and killed 5 s later (default: wait as long as it runs)\n"
    "  --relay PATH          the relay program started when its pipe is missing\n"
    "                        (default: relayhost beside orderhost)\n"
    "  --section NAME        the section's name (default: a new unique name)\n"
    "  --save-maps PREFIX    write the section's bytes as sent to PREFIX.sent and as\n"
    "                        returned to PREFIX.returned\n"
    "  --help                this text\n"
    "\n"
    "Exit status:\n"
    "  0  written: the module wrote the map (ACTION = WRITE)\n"
    "  1  usage error\n"
    "  2  bad order file, or its map does not fit the 1,000,000-byte section\n"
    "  3  closed: the module ended without writing the map\n"
    "  4  the module did not start, or ended before it showed its window\n"
    "  5  no 6065 (window shown) from the module within the start timeout\n"
    "  6  the module crashed (a signal or a non-zero exit status)\n"
    "  7  host failure: section, relay or output file\n"
    "  8  timed out (--timeout)\n"
    "  129, 130, 143  interrupted by SIGHUP, Ctrl+C or SIGTERM (the module is asked\n"
    "                 to end)\n";

// Accepts only a base-10 int that fills the whole text: "15000" and "-1" pass, while "", "15s" and
// a value beyond the int range fail.
bool ToInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Every command-line mistake ends here with the problem, a blank line and the full usage text on
// stderr.
int Usage(const char* problem) {
  std::fprintf(stderr, "orderhost: %s\n\n%s", problem, kUsage);
  return kExitUsage;
}

int OrderHostMain(int argc, char** argv) {
  UseBinaryStandardOutput();
  THostOptions options;
  // Defaults go in before the loop so options override them; the window number defaults to this
  // process's id.
  options.Window = ProcessId();
  // The default module is sheetpull with the platform's program suffix in orderhost's own folder,
  // turned into UTF-8 like the other path options.
  options.ModuleProgram = AnsiToUtf8(ProgramFolder()) + "sheetpull" + std::string(kProgramFileSuffix);
  bool json = false;
  bool haveFolder = false;
  bool haveWindowArgument = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // --help wins wherever it stands, unless an earlier argument has already failed.
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--json") {
      json = true;
      continue;
    }
    // Anything not starting with two dashes is the order file, a lone "-" included; only one may
    // be given.
    if (!arg.starts_with("--")) {
      if (!options.OrderFile.empty()) return Usage("more than one order file");
      options.OrderFile = arg;
      continue;
    }
    // Every remaining option takes the next argument as its value, even one that starts with "--";
    // so an unknown option in last place reports a missing value rather than an unknown option.
    if (i + 1 >= argc) return Usage("an option without its value");
    const std::string value = argv[++i];
    // Each numeric option maps to the int it fills; nullptr sends the option on to the text
    // options below.
    int* number = arg == "--window"          ? &options.Window
                  : arg == "--mode"          ? &options.Mode
                  : arg == "--monitor"       ? &options.Monitor
                  : arg == "--close-after"   ? &options.CloseAfterMs
                  : arg == "--start-timeout" ? &options.StartTimeoutMs
                  : arg == "--timeout"       ? &options.TimeoutMs
                                             : nullptr;
    if (number) {
      if (!ToInt(value, *number)) return Usage("a number was expected");
    } else if (arg == "--module") {
      options.ModuleProgram = value;
    } else if (arg == "--module-folder") {
      options.ModuleFolder = value;
      haveFolder = true;
    } else if (arg == "--window-arg") {
      options.WindowArgument = value;
      haveWindowArgument = true;
    } else if (arg == "--close-when") {
      options.CloseWhen = value;
    } else if (arg == "--relay") {
      options.RelayProgram = value;
    } else if (arg == "--section") {
      options.SectionName = value;
    } else if (arg == "--save-maps") {
      options.SaveMapsPrefix = value;
    } else {
      return Usage("unknown option");
    }
  }
  if (options.OrderFile.empty()) return Usage("no order file");
  // Derived after the loop so they follow --module and --window in whatever order those were
  // given; for example --window 42 alone makes the module's first argument "42".
  if (!haveFolder) options.ModuleFolder = ExtractFilePath(options.ModuleProgram);
  if (!haveWindowArgument) options.WindowArgument = std::to_string(options.Window);

  const TRunReport report = RunHostSession(options);
  // The report goes to stdout in the chosen form whatever the status.
  const std::string text = json ? FormatReportJson(report) : FormatReportText(report);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  // In text mode any status other than written or closed repeats Detail on stderr; the JSON form
  // already carries it in "detail".
  if (!json && report.ExitCode != kExitWritten && report.ExitCode != kExitClosedWithoutWriting)
    std::fprintf(stderr, "orderhost: %s\n", AnsiToUtf8(report.Detail).c_str());
  // The process exits with the status the session chose, as listed in kUsage.
  return report.ExitCode;
}

}  // namespace
}  // namespace sp

int main(int argc, char** argv) { return sp::OrderHostMain(argc, argv); }
