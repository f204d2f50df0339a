// orderhost as a process against a stand-in module (fakemodule) over the real
// relay: what it sends, the exit status of each outcome, what it prints, and
// that its section goes when it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "platform/sharedsection.h"
#include "testing/mapimage.h"
#include "testing/pipetestsupport.h"
#include "testing/programrun.h"
#include "testing/sectionnames.h"

namespace sp::testing {
namespace {

// How an aborted program's end reads: 128 + SIGABRT, on Windows the C
// runtime's abort status 3.
#ifdef _WIN32
constexpr const char* kAbortStatusText = "the module ended with status 3";
#else
constexpr const char* kAbortStatusText = "the module ended with status 134";
#endif

// The sample order has a quoted cell holding "|", an escaped line break, an RTF note, and [Keys]
// records, one with \x escapes and an [A] suffix; the tests expect each of these back in the
// output.
constexpr const char* kOrder =
    "[Order]\n"
    "ADRESSNAME = Müller & Söhne\n"
    "CANCOMPRESS = 1\n"
    "[Lines]\n"
    "Pos. | Stueck | Bezeichnung1 | SecondField\n"
    "1 | 2 | Schraube | \"lang\\r\\ntext\"\n"
    "2 | 1,5 | \"Kabel | grau\"\n"
    "[Note]\n"
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}Liefern bis Freitag\\par Tor 3\\par}\n"
    "[Keys]\n"
    "KUNDENFELD = \"50 % \\\"frei\\\"\\r\\nzwei\"\n"
    "ROH[A] = \"\\x00\\x01\\xff\"\n";

class OrderHostTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    // This runs before each test, so the programs started later inherit a variable that points at
    // this test's own scratch folder.
    SetEnvironmentText("ORV_COMMON_DOCUMENTS", scratch_.Path());
    order_ = scratch_ / "order.txt";
    // The order file is written fresh for every test because BadInputIsRefusedBeforeAnythingStarts
    // overwrites it.
    ASSERT_EQ(ReplaceFileContent(order_, kOrder), 0);
  }
  void TearDown() override {
    // Run sets FAKE_MODULE in this process's environment, so it is removed here so that the next
    // test does not inherit a behaviour.
    RemoveEnvironmentText("FAKE_MODULE");
    RemoveEnvironmentText("ORV_COMMON_DOCUMENTS");
    PipeTest::TearDown();
  }
  // The fixed options come first and the caller's come after. The case with "--module"
  // "/nonexistent/sheetpull" expects exit 4, which shows that the later option replaces the fake
  // module path.
  TProgramRun Run(const std::string& behaviour, std::vector<std::string> arguments) {
    SetEnvironmentText("FAKE_MODULE", behaviour);
    arguments.insert(arguments.begin(), {order_, "--module", SP_FAKE_MODULE_PATH, "--timeout", "30000"});
    return RunProgram(SP_ORDERHOST_PATH, arguments);
  }
  // Opening the section for reading returns 0 only while the section still exists; the tests use
  // this to check that orderhost removed it.
  static bool SectionExists(const std::string& name) {
    TSharedSection section;
    return section.Open(name, TSectionAccess::Read) == 0;
  }

  TScratchFolder scratch_;
  std::string order_;
};

TEST_F(OrderHostTest, TheModuleWritesTheMapBack) {
  const std::string maps = scratch_ / "map";
  const std::string section = UniqueSectionName("host");
  const TProgramRun run = Run("save", {"--save-maps", maps, "--section", section});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Status: written (exit 0)\n"), std::string::npos) << run.out;
  // "save" sends 6067 once after writing the map and again in the fake module's closing step
  // before 6070, so 6067 appears twice.
  EXPECT_NE(run.out.find("Module messages: 6065 6067 6067 6070\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Section: changed\nACTION: WRITE\nOrder lines: 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  Pos. | Stueck | Bezeichnung1 | SecondField\n"), std::string::npos) << run.out;
  // The escaped CR LF in the cell prints as two spaces, and each column is padded to the width of
  // its longest entry.
  EXPECT_NE(run.out.find("  1    | 2      | Schraube     | lang  text\n"), std::string::npos) << run.out;
  // The second row has no SecondField, so nothing follows the last separator.
  EXPECT_NE(run.out.find("  2    | 1,5    | Kabel | grau |\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Note:\n  Liefern bis Freitag\n  Tor 3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Other keys:\n  \"KUNDENFELD\" = \"50 % \\\"frei\\\"\\r\\nzwei\"\n"
                         "  \"ROH\"[A] = \"\\x00\\x01ÿ\"\n"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(SectionExists(section));

  // The records the module does not know come back as they went, byte for
  // byte, and the section holds zeros after the map.
  std::string sent, returned;
  ASSERT_EQ(ReadWholeFile(maps + ".sent", sent), 0);
  ASSERT_EQ(ReadWholeFile(maps + ".returned", returned), 0);
  // The returned image is the whole section, 1000000 bytes, not just the map text.
  ASSERT_EQ(returned.size(), 1000000u);
  // DATA and INTERN are not in kOrder, yet they must be present in the sent map, so they come from
  // orderhost's own records.
  for (const char* ident : {"KUNDENFELD", "ROH", "ADRESSNAME", "DATA", "INTERN"}) {
    EXPECT_NE(RecordLine(sent, ident), "") << ident;
    EXPECT_EQ(RecordLine(returned, ident), RecordLine(sent, ident)) << ident;
  }
  EXPECT_NE(RecordLine(returned, "ACTION"), "");
  // Every byte after the end of the map text must be zero.
  EXPECT_EQ(returned.find_first_not_of('\0', TextEnd(returned)), std::string::npos);
}

// The module's order core (TOrderSession), not a hand-made map, answers the
// order: the lines it saves reach orderhost through the section.
TEST_F(OrderHostTest, TheOrderSessionWritesItsLinesBack) {
  const std::string section = UniqueSectionName("host");
  const TProgramRun run = Run("session", {"--section", section});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Status: written (exit 0)\n"), std::string::npos) << run.out;
  // Only one 6067 appears here, unlike the two from the "save" behaviour.
  EXPECT_NE(run.out.find("Module messages: 6065 6067 6070\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ACTION: WRITE\nOrder lines: 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  1    | 4      | Winkel\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  2    | 0,5    | Draht\n"), std::string::npos) << run.out;
  EXPECT_FALSE(SectionExists(section));
}

TEST_F(OrderHostTest, JsonForMachines) {
  // Without --section, orderhost chooses the section name itself.
  const TProgramRun run = Run("save", {"--json"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  for (const char* part : {"\"status\": \"written\"", "\"exitCode\": 0", "\"moduleMessages\": [6065, 6067, 6067, 6070]",
                           "\"sectionChanged\": true", "\"action\": \"WRITE\"", "\"Pos.\": \"1\"",
                           "\"SecondField\": \"lang\\r\\ntext\"", "\"Bezeichnung1\": \"Kabel | grau\"",
                           "\"note\": \"Liefern bis Freitag\\r\\nTor 3\\r\\n\"",
                           "{\"key\": \"KUNDENFELD\", \"valueA\": null, \"valueB\": \"50 % \\\"frei\\\"\\r\\nzwei\"}",
                           "{\"key\": \"ROH\", \"valueA\": \"\\u0000\\u0001ÿ\", \"valueB\": null}"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

TEST_F(OrderHostTest, EveryOutcomeHasItsExitStatus) {
  struct TCase {
    const char* behaviour;
    std::vector<std::string> arguments;
    int status;
    const char* out;  // a part of what it prints
    const char* err;  // a part of its error output, or ""
  };
  const TCase cases[] = {
      {"wait", {"--close-after", "100"}, 3, "Status: closed (exit 3)\nModule messages: 6065 6067 6070\nSection: unchanged\nACTION: (none)\n", ""},
      {"wait", {"--window-arg", "INSTALL", "--close-after", "100"}, 3, "Module messages: 6065 6067 6070\n", ""},
      {"oversize", {}, 3, "Section: unchanged\nACTION: (none)\n", "Auftragsdaten sind zu umfangreich"},
      {"save", {"--window-arg", "0"}, 0, "ACTION: WRITE\n", ""},
      {"silent", {"--start-timeout", "300"}, 5, "Status: module-not-shown (exit 5)\n", "no 6065 from the module within 300 ms"},
      {"crash", {}, 6, "Status: module-crashed (exit 6)\n", kAbortStatusText},
      {"save", {"--module", "/nonexistent/sheetpull"}, 4, "Status: module-did-not-start (exit 4)\n", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // Each case gets its own section name, so a section left over from one case cannot hide a
    // failure in another.
    const std::string section = UniqueSectionName("outcome");
    arguments.insert(arguments.end(), {"--section", section});
    const TProgramRun run = Run(c.behaviour, arguments);
    // The behaviour names repeat across cases, so the first argument is added to tell the failing
    // case apart.
    SCOPED_TRACE(std::string(c.behaviour) + " " + arguments.front());
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    // When err is "", find returns 0, so the check always passes and only the status and output
    // are checked.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_FALSE(SectionExists(section));
  }
}

TEST_F(OrderHostTest, BadInputIsRefusedBeforeAnythingStarts) {
  struct TCase {
    std::string order;
    std::vector<std::string> arguments;
    int status;
    const char* err;
  };
  // A fault in the order file exits with 2 and a bad option exits with 1; Preis is not an accepted
  // order-line field.
  const TCase cases[] = {
      {"[Lines]\nPos. | Preis\n", {}, 2, "order file line 2: unknown order-line field Preis"},
      {"", {"--mode"}, 1, "an option without its value"},
      {"", {"--monitor", "x"}, 1, "a number was expected"},
      {"", {"--frobnicate", "1"}, 1, "unknown option"},
  };
  for (const auto& c : cases) {
    // An empty order file parses without error, so in the option cases only the option can cause
    // the refusal.
    ASSERT_EQ(ReplaceFileContent(order_, c.order), 0);
    const TProgramRun run = Run("save", c.arguments);
    EXPECT_EQ(run.status, c.status) << c.order << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // The absence of 6065 shows that the module was never shown.
    EXPECT_EQ(run.out.find("Module messages: 6065"), std::string::npos) << run.out;
  }
  // A map that would not fit the section is the order file's fault.
  ASSERT_EQ(ReplaceFileContent(order_, "[Keys]\nGROSS = " + std::string(1000000, 'x') + "\n"), 0);
  // One million characters cannot fit the section, so orderhost refuses the map with status 2 and
  // the same message that the oversize module case prints.
  const TProgramRun big = Run("save", {});
  EXPECT_EQ(big.status, 2);
  EXPECT_NE(big.err.find("Auftragsdaten sind zu umfangreich"), std::string::npos) << big.err;
}

TEST_F(OrderHostTest, AnInterruptedHostRemovesItsSectionAndEndsTheModule) {
  SetEnvironmentText("FAKE_MODULE", "wait");
  const std::string section = UniqueSectionName("interrupt");
  const std::string maps = scratch_ / "map";
  // TProgram starts orderhost without waiting for it; the "wait" module keeps it running until it
  // is asked to end.
  TProgram host(SP_ORDERHOST_PATH, {order_, "--module", SP_FAKE_MODULE_PATH, "--section", section, "--save-maps", maps});
  // The sent map is saved once the section is in place.
  const uint64_t start = TickCount();
  while (QueryPath(maps + ".sent").error != 0 && TickCount() - start < 20000) SleepMs(10);
  ASSERT_TRUE(SectionExists(section));
  ASSERT_TRUE(AskProcessToEnd(host.Pid()));
  const TProgramRun run = host.Wait();
  // An interrupted host is expected to end with 143 and report the status "interrupted".
  EXPECT_EQ(run.status, 143) << run.out << run.err;
  EXPECT_NE(run.out.find("Status: interrupted (exit 143)\n"), std::string::npos) << run.out;
  EXPECT_FALSE(SectionExists(section));
}

TEST_F(OrderHostTest, ClosesTheModuleWhenAFileAppears) {
  const std::string signal = scratch_ / "close-now";
  // TearDown has removed FAKE_MODULE, so the module falls back to "wait" and closes only when the
  // file appears, with exit 3 as in the --close-after case.
  TProgram host(SP_ORDERHOST_PATH, {order_, "--module", SP_FAKE_MODULE_PATH, "--close-when", signal});
  ASSERT_EQ(ReplaceFileContent(signal, ""), 0);
  const TProgramRun run = host.Wait();
  EXPECT_EQ(run.status, 3) << run.out << run.err;
}

}  // namespace
}  // namespace sp::testing
