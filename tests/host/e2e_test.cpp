// End to end: orderhost, relayhost and sheetpull (offscreen) as real
// processes, each test with its own runtime folder (relay, window class) and
// common documents folder. The module is observed through its test hooks:
// the head report after each order, and saving as "Übernehmen" does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/orderfile.h"
#include "platform/clock.h"
#include "platform/filesys.h"
#include "platform/process.h"
#include "platform/sharedsection.h"
#include "support/files.h"
#include "support/text1252.h"
#include "testing/mapimage.h"
#include "testing/pipetestsupport.h"
#include "testing/programrun.h"
#include "testing/sectionnames.h"
#include "testing/sqlfile.h"

namespace sp::testing {
namespace {

class EndToEndTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    SetEnvironmentText("ORV_COMMON_DOCUMENTS", scratch_.Path());
    SetEnvironmentText("QT_QPA_PLATFORM", "offscreen");
    report_ = scratch_ / "head.txt";
    SetEnvironmentText("SHEETPULL_TEST_HEAD_REPORT", report_);
    order_ = scratch_ / "order.txt";
    maps_ = scratch_ / "map";
    // The import connects the host's article table on every order.
    ExecuteSql(scratch_ / "artikelmain.db", "CREATE TABLE artikelmain (ID INTEGER, ARTN TEXT, BZK TEXT, VKEU REAL);");
  }
  void TearDown() override {
    for (const char* name : {"ORV_COMMON_DOCUMENTS", "SHEETPULL_TEST_HEAD_REPORT", "SHEETPULL_TEST_SAVE_ON_ORDER"})
      RemoveEnvironmentText(name);
    PipeTest::TearDown();
  }
  // The order with the head every order of these tests has: the article
  // table's folder and, unless the text says otherwise, a net order.
  void WriteOrder(const std::string& text) {
    std::string order = text;
    const std::string head = StandardHead(text);
    const size_t orderSection = order.find("[Order]\n");
    if (orderSection == std::string::npos)
      order.insert(0, "[Order]\n" + head);
    else
      order.insert(orderSection + 8, head);
    ASSERT_EQ(ReplaceFileContent(order_, order), 0);
  }
  std::string StandardHead(const std::string& text) const {
    return "ConnectPath = " + scratch_.Path() + "\n" + (text.find("Netto") == std::string::npos ? "Netto = 1\n" : "");
  }
  // How many bytes the records of StandardHead take in the map: each record
  // line is its key, its value and 9 bytes of quotes, commas and CR LF.
  size_t StandardHeadBytes(const std::string& text) const {
    size_t bytes = std::string("ConnectPath").size() + scratch_.Path().size() + 9;
    if (text.find("Netto") == std::string::npos) bytes += std::string("Netto").size() + 1 + 9;
    return bytes;
  }
  std::vector<std::string> HostArguments(std::vector<std::string> more) {
    std::vector<std::string> arguments = {order_, "--module", SP_SHEETPULL_PATH, "--save-maps", maps_,
                                          "--section", section_, "--timeout", "60000"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  std::string Map(const char* which) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(maps_ + which, bytes), 0);
    return bytes;
  }
  std::string HeadReport() {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(report_, bytes), 0) << "no head report";
    return bytes;
  }
  bool SectionExists() {
    TSharedSection section;
    return section.Open(section_, TSectionAccess::Read) == 0;
  }

  TScratchFolder scratch_;
  std::string report_;
  std::string order_;
  std::string maps_;
  std::string section_ = UniqueSectionName("e2e");
};

// The order arrives (its head is reported), and closing the module without
// "Übernehmen" sends 6067, then 6070: the host sees no ACTION.
TEST_F(EndToEndTest, TheOrderArrivesAndCloseSendsDoneThenClosing) {
  WriteOrder(
      "[Order]\n"
      "ADRESSNAME = Müller & Söhne\n"
      "Netto = 256\n"
      "CPID = 42\n"
      "ADRESSLONG = \"Firma¬¬Straße 1\"\n"
      "[Keys]\n"
      "EIGEN = \"50 % \\\"frei\\\"\\r\\nzwei\"\n");
  // The import tells the user that the order is not net and closes after
  // the box, which stays until it is answered: the host asks the module to
  // end, which closes the box first.
  const TProgramRun run = RunProgram(SP_ORDERHOST_PATH, HostArguments({"--close-after", "3000"}));
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  EXPECT_NE(run.out.find("Module messages: 6065 6067 6070\nSection: unchanged\nACTION: (none)\n"), std::string::npos)
      << run.out;
  const std::string head = HeadReport();
  for (const std::string& line : {Ansi("ADRESSNAME=Müller & Söhne\r\n"), std::string("Netto=False\r\n"),
                                  std::string("CPID=42\r\n"), Ansi("ADRESSLONG=Firma%c%nStraße 1\r\n")})
    EXPECT_NE(head.find(line), std::string::npos) << line << "\n" << head;
  EXPECT_FALSE(SectionExists());
}

// "Übernehmen" (the save hook): ACTION = WRITE, the order lines come back
// through DATA compressed or not, records the module does not know come
// back byte for byte, and nothing but zeros follows the new map. (Second
// lines are left out: the order-lines grid holds them once the import form
// switches them on.)
TEST_F(EndToEndTest, SavingWritesTheMapBack) {
  SetEnvironmentText("SHEETPULL_TEST_SAVE_ON_ORDER", "1");
  struct TCase {
    const char* canCompress;
    const char* windowArgument;  // "" : the window number itself
  };
  for (const TCase& c : {TCase{"1", ""}, TCase{"0", "INSTALL"}}) {
    SCOPED_TRACE(std::string("CANCOMPRESS ") + c.canCompress);
    section_ = UniqueSectionName("e2e");
    WriteOrder(std::string("[Order]\nADRESSNAME = Kunde\nCANCOMPRESS = ") + c.canCompress +
               "\n"
               "[Lines]\n"
               "Pos. | Stueck | Einheit | Bezeichnung1 | Einzelbetrag\n"
               "1 | 2 | Stk | Schraube | 0,15\n"
               "2 | 1,5 | m | \"Kabel | grau\" | 2,30\n"
               "[Keys]\n"
               "EIGEN = \"50 % \\\"frei\\\"\\r\\nzwei\"\n"
               "DOPPELT = 1\n"
               "DOPPELT = 2\n"
               "ROH[A] = \"\\x00\\x01\\xff,\\\"\"\n");
    std::vector<std::string> more = {"--json"};
    if (*c.windowArgument) more.insert(more.end(), {"--window-arg", c.windowArgument});
    const TProgramRun run = RunProgram(SP_ORDERHOST_PATH, HostArguments(more));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const char* part : {"\"moduleMessages\": [6065, 6067, 6067, 6070]", "\"action\": \"WRITE\"",
                             "\"Pos.\": \"1\", \"Stueck\": \"2\", \"Einheit\": \"Stk\", \"Bezeichnung1\": \"Schraube\"",
                             "\"Einzelbetrag\": \"0,15\"",
                             "\"Bezeichnung1\": \"Kabel | grau\"", "\"key\": \"CalcFileName\""})
      EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    const std::string sent = Map(".sent"), returned = Map(".returned");
    for (const char* ident : {"ADRESSNAME", "EIGEN", "ROH", "DOPPELT"})
      EXPECT_EQ(RecordLine(returned, ident), RecordLine(sent, ident)) << ident;
    EXPECT_NE(returned.find("\r\n\"DOPPELT\",,\"2\",\r\n"), std::string::npos);
    EXPECT_EQ(returned.find_first_not_of('\0', TextEnd(returned)), std::string::npos);
  }
}

// The user settings file "UserMode.INI" beside the module holds garbage, or
// a folder stands in its place: the module runs on its defaults, shows no
// message (a message box would keep the save from happening) and writes the
// order; the garbage's lines are still there afterwards. What is lost: nothing.
TEST_F(EndToEndTest, UnusableUserSettingsCostNothing) {
  SetEnvironmentText("SHEETPULL_TEST_SAVE_ON_ORDER", "1");
  static constexpr char kGarbage[] = "\xFF\xFE[MODE\r\n=\r\n\0\0\x01 Fenster=\"offen\r\n[MODE]\r\nDAZIRAZAORT.Left=x\r\n";
  const std::string garbage(kGarbage, sizeof kGarbage - 1);
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder in place of the file" : "garbage");
    const std::string programs = scratch_ / (folder ? "folder" : "garbage");
    ASSERT_EQ(MakeFolder(programs), 0);
    for (const char* program : {SP_SHEETPULL_PATH, SP_RELAYHOST_PATH}) {
      std::string bytes;
      ASSERT_EQ(ReadWholeFile(program, bytes), 0);
      const std::string copy = programs + "/" + ExtractFileName(program);
      ASSERT_EQ(ReplaceFileContent(copy, bytes), 0);
      ASSERT_EQ(ChangeMode(copy, 0700), 0);
    }
    const std::string settings = programs + "/UserMode.INI";
    if (folder) {
      ASSERT_EQ(MakeFolder(settings), 0);
    } else {
      ASSERT_EQ(ReplaceFileContent(settings, garbage), 0);
    }
    section_ = UniqueSectionName("e2e");
    WriteOrder("[Order]\nADRESSNAME = Kunde\n[Lines]\nPos. | Bezeichnung1\n1 | Schraube\n");
    std::vector<std::string> arguments = HostArguments({});
    arguments[2] = programs + "/sheetpull";
    const TProgramRun run = RunProgram(SP_ORDERHOST_PATH, arguments);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("ACTION: WRITE"), std::string::npos) << run.out;
    if (!folder) {
      std::string after;
      ASSERT_EQ(ReadWholeFile(settings, after), 0);
      for (const char* line : {"\x01 Fenster=\"offen", "[MODE"})
        EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
    }
  }
}

// A map that shrinks on saving (DATA with a column the order lines do not
// have is saved without it) leaves only zeros after its new end.
TEST_F(EndToEndTest, AShorterMapIsFollowedByZeros) {
  SetEnvironmentText("SHEETPULL_TEST_SAVE_ON_ORDER", "1");
  const std::string data = "\"@@DATADEF START@@\"\r\n\"Pos.\"\r\n\"Ballast\"\r\n\"SecondField\"\r\n\"@@DATADEF END@@\"\r\n"
                           "\"Pos.\",\"Ballast\",\"SecondField\",\r\n\"1\",\"" +
                           std::string(200000, 'x') + "\",\"\",\r\n";
  WriteOrder("[Keys]\nDATA[A] = " + QuoteOrderText(data) + "\nNACHHER = bleibt\n");
  const TProgramRun run = RunProgram(SP_ORDERHOST_PATH, HostArguments({}));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Order lines: 1\n"), std::string::npos) << run.out;
  const std::string sent = Map(".sent"), returned = Map(".returned");
  EXPECT_LT(TextEnd(returned), TextEnd(sent) - 100000);
  EXPECT_EQ(returned.find_first_not_of('\0', TextEnd(returned)), std::string::npos);
  EXPECT_EQ(RecordLine(returned, "NACHHER"), RecordLine(sent, "NACHHER"));
}

// A map that would not fit the section is refused: the section stays as it
// was, and the module can still be closed.
TEST_F(EndToEndTest, AMapTooLargeForTheSectionIsRefused) {
  SetEnvironmentText("SHEETPULL_TEST_SAVE_ON_ORDER", "1");
  // Header (28 bytes), the standard head and the record line (17 + n
  // bytes): 999,990 bytes, so
  // the records a save adds cannot fit.
  WriteOrder("[Keys]\nFUELLUNG = " + std::string(999945 - StandardHeadBytes(""), 'x') + "\n");
  const TProgramRun run = RunProgram(SP_ORDERHOST_PATH, HostArguments({"--close-when", report_, "--timeout", "20000"}));
  const std::string shown = run.out.substr(0, 400) + run.err;
  EXPECT_EQ(run.status, 3) << shown;
  EXPECT_NE(run.out.find("Section: unchanged\nACTION: (none)\n"), std::string::npos) << shown;
  EXPECT_TRUE(Map(".returned") == Map(".sent"));
  EXPECT_EQ(TextEnd(Map(".sent")), 999990u);
}

// The relay dies for good while the module runs (neither the module nor the
// host can start another): closing the module still ends it.
TEST_F(EndToEndTest, ClosingNeverHangsWhenTheRelayIsGone) {
  // The module alone in a folder, so it finds no relay to start.
  const std::string module = scratch_ / "sheetpull";
  std::string program;
  ASSERT_EQ(ReadWholeFile(SP_SHEETPULL_PATH, program), 0);
  ASSERT_EQ(ReplaceFileContent(module, program), 0);
  ASSERT_EQ(ChangeMode(module, 0700), 0);
  const int relay = StartRelay();
  ASSERT_TRUE(WaitForPipe());
  WriteOrder("[Order]\nADRESSNAME = x\n");
  const std::string closeNow = scratch_ / "close-now";
  TProgram host(SP_ORDERHOST_PATH, {order_, "--module", module, "--relay", "/nonexistent/relayhost", "--close-when",
                                    closeNow, "--section", section_});
  const uint64_t start = TickCount();
  while (QueryPath(report_).error != 0 && TickCount() - start < 30000) SleepMs(10);
  ASSERT_EQ(QueryPath(report_).error, 0) << "the order did not arrive";
  Kill(relay);
  ASSERT_EQ(ReplaceFileContent(closeNow, ""), 0);
  // A generous limit: this detects a hang, it does not time the close.
  const TProgramRun run = host.Wait(15000);
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  EXPECT_FALSE(SectionExists());
}

}  // namespace
}  // namespace sp::testing
