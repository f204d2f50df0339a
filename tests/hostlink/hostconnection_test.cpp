/*
 * Tests the client side of the host link against a real relay process. The tests check what
 * SendToHost and TPipeClientConnect put on the pipe, byte for byte, as another raw client sees it.
 * They check how a connection starts a relay when its pipe is missing, counts retries and gives
 * up, and how received messages are filtered into OnHostNotice, OnHostCommand, OnPlainMessage and
 * the receive callback. The fixture points connections at the test relay program and collects
 * message boxes in shown_. HostMessage and Header build messages the way a host sends them, and
 * CommandTextOf reads the command text back.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#endif

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostlink/clientconnect.h"
#include "hostlink/hostconnection.h"
#include "hostlink/localnames.h"
#include "platform/clock.h"
#include "testing/pipetestsupport.h"
#include "wirebytes.h"

namespace sp {
namespace {

using testing::Int32;
using testing::Text;
using testing::Integer;

using testing::RawPeer;


// A pipe message as a host would send it.
std::string HostMessage(const TMessageHeader& header, const std::string& command, const std::string& sender) {
  TMemoryStream stream;
  WriteMessageHeader(stream, header);
  // Encoded kinds carry an internal message with the command in the command-text parameter and the
  // sender in kSenderParam. Any other kind carries only the text written with WriteText after the
  // header.
  if (header.Kind == kKindEncoded) {
    TInternalMessage message = NewMessage();
    message.Code = header.Code;
    message.Params[kCommandTextParam] = TVariant(command);
    message.Params[kSenderParam] = TVariant(sender);
    EncodeMessage(message, stream);
  } else {
    stream.WriteText(command);
  }
  return stream.Bytes();
}

TMessageHeader Header(int32_t channel = kHostCommandChannel, int32_t kind = kKindEncoded, int32_t tag = 0) {
  // By default the header is a host command on kHostCommandChannel, encoded, with tag 0. The fifth
  // header field is always 0 here.
  return TMessageHeader{kMessageMagic, kHostCommandCode, channel, tag, 0, kind};
}

// The parameter 3 text of a pipe message an observer received.
std::string CommandTextOf(const std::string& pipeMessage) {
  TMemoryStream stream(pipeMessage);
  const auto received = ReadPipeMessage(stream);
  // A message that fails the header checks, or has no back data (the raw kind), gives a marker
  // text, so comparisons with a real command fail visibly.
  if (!received || !received->BackData) return "<not a host command>";
  return received->BackData->Params[kCommandTextParam].AsString();
}

class HostConnectionTest : public testing::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    // The relay program is set before any connection exists, because constructing a connection may
    // start the relay.
    TPipeClientConnect::SetRelayProgram(testing::RelayProgramPath());
    InstallPlainMessageBox([this](const std::string& text) { shown_.push_back(text); });
  }
  void TearDown() override {
    // Releasing the module-wide connection first means no test leaves its connection to the next
    // one. Only after that are the message box hook and relay program reset.
    ReleaseHostConnection();
    InstallPlainMessageBox(nullptr);
    TPipeClientConnect::SetRelayProgram("");
    PipeTest::TearDown();
  }
  void StartRelayAndWait() {
    ASSERT_GT(StartRelay(), 0);
    ASSERT_TRUE(WaitForPipe());
  }

  std::vector<std::string> shown_;
};

TEST_F(HostConnectionTest, AliveCommandArrivesByteExactAtAnotherClient) {
  StartRelayAndWait();
  RawPeer observer = RawPeer::ConnectTo();
  ASSERT_TRUE(observer.Valid());
  ASSERT_TRUE(ConnectHost(nullptr));
  SetModuleKey("D:\\DATA\\");
  ASSERT_TRUE(SendToHost(6068, 0, 0, 0, "", 1234, 0));

  // The header is a fixed four-byte field followed by code 5000, channel 5000, tag 0, 0 and kind
  // 1. Then comes the internal message head: one dimension with bounds 0 to 27, so 28 elements.
  std::string expected = std::string("\x27\xFE\x01\x00", 4) + Int32(5000) + Int32(5000) + Int32(0) + Int32(0) + Int32(1);
  expected += Int32(1) + Int32(0) + Int32(27);
  expected += Integer("5000") + Text(";;;") + Text("") + Text("") + Integer("0");
  for (int i = 5; i <= 9; ++i) expected += Text("");
  // Element 10 is the command text: code, A, B, C and the empty text as passed to SendToHost, then
  // the module key set just before, then the window 1234, all joined by <>.
  expected += Text("6068<>0<>0<>0<><>D:\\DATA\\<>1234");
  for (int i = 11; i <= 22; ++i) expected += Text("");
  // Element 23 is the sender: computer name and user name joined by <>.
  expected += Text(ComputerName() + "<>" + UserName());
  for (int i = 24; i <= 27; ++i) expected += Text("");

  std::string received;
  ASSERT_TRUE(observer.Receive(received));
  EXPECT_EQ(received, expected);
}

TEST_F(HostConnectionTest, SeparatorsInTheTextTravelEscaped) {
  StartRelayAndWait();
  RawPeer observer = RawPeer::ConnectTo();
  ASSERT_TRUE(ConnectHost(nullptr));
  SetModuleKey("c");
  ASSERT_TRUE(SendToHost(6067, 1, 2, 3, "Name=a<>b\r\n", 9, 4));
  std::string received;
  ASSERT_TRUE(observer.Receive(received));
  // The <> inside the text is sent as \x08, so it cannot split fields, while \r\n passes
  // unchanged. The module key "c" becomes C:\.
  EXPECT_EQ(CommandTextOf(received), "6067<>1<>2<>3<>Name=a\x08" "b\r\n<>C:\\<>9");
  // Bytes 12 to 15 are the header's tag field, after the four-byte first field, the code and the
  // channel. The last argument of SendToHost, 4, lands there.
  EXPECT_EQ(received.substr(12, 4), Int32(4));  // the tag
}

TEST_F(HostConnectionTest, OrderAndSizesSurviveTheRelay) {
  StartRelayAndWait();
  RawPeer observer = RawPeer::ConnectTo();
  TPipeClientConnect connection(nullptr);
  ASSERT_TRUE(connection.PipeClient().Connected());
  // A 1 MiB text between small ones checks that the relay passes large messages whole and keeps
  // their send order.
  const std::vector<std::string> texts = {"small", std::string(10000, 'm'), std::string(1 << 20, 'L'), "last"};
  for (const auto& text : texts) ASSERT_TRUE(connection.SendPipeMessage(5000, text, 5000, 0));
  for (const auto& text : texts) {
    std::string received;
    ASSERT_TRUE(observer.Receive(received, 10000));
    EXPECT_EQ(CommandTextOf(received), text);
  }
}

// The fixture starts no relay here, so the constructor finds no pipe, starts the relay program
// itself and connects.
TEST_F(HostConnectionTest, RelayIsStartedWhenItsPipeIsMissing) {
  TPipeClientConnect connection(nullptr);
  Adopt(connection.RelayProcess());
  EXPECT_GT(connection.RelayProcess(), 0);
  EXPECT_TRUE(connection.PipeClient().Connected());
}

// With a missing relay program no process starts (RelayProcess is 0) and nothing is written.
// ConnectHost and SendToHost fail as well, and no module-wide connection is left behind.
TEST_F(HostConnectionTest, MissingRelayProgramIsNotStarted) {
  TPipeClientConnect::SetRelayProgram(folder_ + "/no-such-relay");
  TPipeClientConnect connection(nullptr);
  EXPECT_EQ(connection.RelayProcess(), 0);
  EXPECT_FALSE(connection.PipeClient().Connected());
  EXPECT_FALSE(connection.SendPipeMessage(5000, "x", 5000, 0));
  EXPECT_EQ(connection.PipeClient().WriteCount(), 0);
  EXPECT_FALSE(ConnectHost(nullptr));
  EXPECT_EQ(HostConnection(), nullptr);
  EXPECT_FALSE(SendToHost(6068, 0, 0, 0, "", 0, 0));
}

// The silent relay is a shell script; the Windows build leaves this case out.
#ifndef _WIN32
TEST_F(HostConnectionTest, GivesUpAfterTenSecondsWhenTheRelayNeverListens) {
  const std::string script = folder_ + "/silent-relay";
  const std::string starts = folder_ + "/starts";
  // The script records each start in the starts file and then sleeps without ever opening the
  // pipe.
  std::ofstream(script) << "#!/bin/sh\necho started >> '" << starts << "'\nexec sleep 60\n";
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  TPipeClientConnect::SetRelayProgram(script);
  const uint64_t began = TickCount();
  TPipeClientConnect connection(nullptr);
  // The constructor itself blocks for at least 10000 ms. The starts file must then show exactly
  // one start, so the relay is not started again while waiting.
  const uint64_t waited = TickCount() - began;
  Adopt(connection.RelayProcess());
  EXPECT_FALSE(connection.PipeClient().Connected());
  EXPECT_GE(waited, 10000u);
  std::ifstream in(starts);
  std::stringstream lines;
  lines << in.rdbuf();
  EXPECT_EQ(lines.str(), "started\n");
}
#endif  // _WIN32

TEST_F(HostConnectionTest, ReconnectsAfterTheRelayIsKilled) {
  const int first = StartRelay();
  ASSERT_TRUE(WaitForPipe());
  TKorvoPipeClientConnect connection(nullptr);
  ASSERT_TRUE(connection.PipeClient().Connected());
  Kill(first);
  // Killing the relay breaks the pipe. While the dispatcher is pumped, the connection starts a new
  // relay process and reconnects, which counts as one retry.
  ASSERT_TRUE(PumpUntil([&] { return connection.RetryCount() == 1; }, 20000));
  Adopt(connection.RelayProcess());
  EXPECT_NE(connection.RelayProcess(), first);
  EXPECT_TRUE(connection.PipeClient().Connected());
  RawPeer observer = RawPeer::ConnectTo();
  ASSERT_TRUE(observer.Valid());
  dispatcher_.PumpFor(50);
  ASSERT_TRUE(connection.SendPipeMessage(5000, "again", 5000, 0));
  std::string received;
  ASSERT_TRUE(observer.Receive(received));
  EXPECT_EQ(CommandTextOf(received), "again");
}

TEST_F(HostConnectionTest, InterruptionMessageAfterTwentyReconnections) {
  TPipeClientConnect::SetRelayProgram(folder_ + "/no-such-relay");
  TPipeClientConnect connection(nullptr);
  // With no relay program, five errors with code 232 leave RetryCount at 0, while each of the
  // twenty errors with 109 adds one. After the twentieth, the next error shows the message box,
  // and a later one shows nothing more.
  for (int i = 0; i < 5; ++i) connection.HandlePipeError(connection.PipeClient(), 0, TPipeContext::Worker, 232);
  EXPECT_EQ(connection.RetryCount(), 0);
  for (int i = 0; i < 20; ++i) connection.HandlePipeError(connection.PipeClient(), 0, TPipeContext::Worker, 109);
  EXPECT_EQ(connection.RetryCount(), 20);
  EXPECT_TRUE(shown_.empty());
  connection.HandlePipeError(connection.PipeClient(), 0, TPipeContext::Worker, 232);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].substr(0, 48), "Die internerne Kommunikation wurde unterbrochen.");
  EXPECT_NE(shown_[0].find("\r\nDas Programm \"relayhost.exe\" wird anscheinend"), std::string::npos);
  connection.HandlePipeError(connection.PipeClient(), 0, TPipeContext::Worker, 109);
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(HostConnectionTest, NoRelayStartOrReconnectionOnceTheSessionEnds) {
  TPipeClientConnect::SetRelayProgram(folder_ + "/no-such-relay");
  TPipeClientConnect connection(nullptr);
  TPipeClientConnect::SetRelayProgram(testing::RelayProgramPath());
  EXPECT_TRUE(connection.PipeClient().QueryEndSession());
  // Once QueryEndSession has returned true, ConnectServer fails and starts no relay, even though a
  // working relay program is set again. Pipe errors then add no retries.
  EXPECT_FALSE(connection.ConnectServer());
  EXPECT_EQ(connection.RelayProcess(), 0);
  connection.HandlePipeError(connection.PipeClient(), 0, TPipeContext::Worker, 109);
  EXPECT_EQ(connection.RetryCount(), 0);
}

TEST_F(HostConnectionTest, ReceivedMessagesAreFiltered) {
  StartRelayAndWait();
  RawPeer host = RawPeer::ConnectTo();
  ASSERT_TRUE(host.Valid());
  std::vector<std::string> events;
  TKorvoPipeClientConnect connection([&](const TMessageHeader& h, const TClientBackData* back, TStream* raw,
                                         const std::string& t19, const std::string&, int) {
    // The receive callback logs every message that gets through: its kind, whether back data came
    // with it, raw bytes read out in full, and Text19 when it is set.
    events.push_back("pass " + std::to_string(h.Kind) + (back ? " back" : "") + (raw ? " raw:" + raw->ReadRest() : "") +
                     (t19.empty() ? "" : " " + t19));
  });
  ASSERT_TRUE(connection.PipeClient().Connected());
  connection.ModuleKey = "D:\\DATA\\";
  connection.OnHostCommand = [&](const THostCommand& command) {
    events.push_back("command " + std::to_string(command.Code) + " " + std::to_string(command.A) + " " +
                     std::to_string(command.B) + " " + std::to_string(command.C) + " " + command.Text + " " +
                     std::to_string(command.Window) + " " + std::to_string(command.Tag));
    // AText keeps field A as received, so a non-integer A shows up as text while A itself is 0.
    events.push_back("text " + std::to_string(command.Code) + " " + command.AText);
  };
  connection.OnHostNotice = [&](const THostCommand& command) {
    events.push_back("notice " + std::to_string(command.Code) + " " + command.Text + " " + command.ModuleKey);
  };
  connection.OnPlainMessage = [&](const TMessageHeader& h, const TClientBackData*, TStream* raw, const std::string&,
                                  const std::string&, int) {
    events.push_back("plain " + std::to_string(h.Channel) + (raw ? " raw" : ""));
  };
  dispatcher_.PumpFor(50);

  const std::string own = SenderName();
  struct Case {
    const char* what;
    std::string message;
    std::vector<std::string> events;
  };
  std::string corrupt = HostMessage(Header(), "6066<>0<>0<>0<>x<>D:\\DATA\\<>5", "");
  // Cutting the message to 40 bytes keeps the whole header but breaks the encoded body, so the
  // header checks pass and decoding fails.
  corrupt.resize(40);
  // A foreign sender, fewer than six fields, kind 0 and an undecodable body give no events. A key
  // in other case gives only the notice. The command and the receive callback need the exact
  // module key and no sender or the own one. Channels below 5000 and kind 2 on channel 100 also
  // reach OnPlainMessage.
  const Case cases[] = {
      {"addressed, no sender", HostMessage(Header(5000, 1, 7), "6066<>1<>2<>3<>a\x08" "b<>D:\\DATA\\<>77", ""),
       {"notice 6066 a\x08" "b D:\\DATA\\", "command 6066 1 2 3 a\x08" "b 77 7", "text 6066 1", "pass 1 back"}},
      {"own sender", HostMessage(Header(), "6066<>x<>0<>0<>t<>D:\\DATA\\<>1", own),
       {"notice 6066 t D:\\DATA\\", "command 6066 0 0 0 t 1 0", "text 6066 x", "pass 1 back"}},
      {"other sender", HostMessage(Header(), "6066<>0<>0<>0<>t<>D:\\DATA\\<>1", "elsewhere<>nobody"), {}},
      {"address in other case", HostMessage(Header(), "6066<>0<>0<>0<>t<>d:\\data\\<>1", ""),
       {"notice 6066 t d:\\data\\"}},
      {"six fields: window 0", HostMessage(Header(), "6066<>0<>0<>0<>t<>D:\\DATA\\", ""),
       {"notice 6066 t D:\\DATA\\", "command 6066 0 0 0 t 0 0", "text 6066 0", "pass 1 back"}},
      {"five fields", HostMessage(Header(), "6066<>0<>0<>0<>t", ""), {}},
      {"kind 0", HostMessage(Header(5000, 0), "6066<>0<>0<>0<>t<>D:\\DATA\\<>1", ""), {}},
      {"kind 2 raw", HostMessage(Header(5000, 2), "raw data", ""), {"pass 2 raw:raw data"}},
      {"kind 2 plain channel", HostMessage(Header(100, 2), "xyz", ""), {"plain 100 raw", "pass 2 raw:xyz"}},
      {"channel below 5000", HostMessage(Header(4999), "6066<>0<>0<>0<>t<>D:\\DATA\\<>1", ""),
       {"plain 4999", "pass 1 back"}},
      {"undecodable: no command text", corrupt, {}},
  };
  for (const auto& c : cases) {
    events.clear();
    ASSERT_TRUE(host.Send(c.message));
    // A marker message after each case tells when the case is through.
    ASSERT_TRUE(host.Send(HostMessage(Header(5000, 2), "end", "")));
    // The end marker travels the same pipe after the case, so once its event is in, every event of
    // the case has arrived. Its own event is removed before comparing.
    ASSERT_TRUE(PumpUntil([&] { return !events.empty() && events.back() == "pass 2 raw:end"; })) << c.what;
    events.pop_back();
    EXPECT_EQ(events, c.events) << c.what;
  }
}

TEST_F(HostConnectionTest, UndecodableMessagesReachOnReceiveMarked) {
  TPipeClientConnect::SetRelayProgram(folder_ + "/no-such-relay");
  std::vector<std::string> received;
  TPipeClientConnect connection([&](const TMessageHeader& h, const TClientBackData* back, TStream* raw,
                                    const std::string& t19, const std::string& t20, int) {
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(h.Tag, 3);
    EXPECT_EQ(back->Params[19], TVariant(t19));
    EXPECT_EQ(back->Params[20], TVariant(t20));
    EXPECT_EQ(back->Params[3], TVariant(std::string()));
    received.push_back(t19 + "|" + (t20.empty() ? "no text" : "text"));
  });
  std::string corrupt = HostMessage(Header(5000, 1, 3), "6066<>0<>0<>0<>x<>K<>5", "");
  corrupt.resize(40);
  TMemoryStream stream(corrupt);
  // HandlePipeMessage is called directly, with no relay. The broken message arrives as the error
  // form, keeping tag 3 and marking Text19 and Text20. The 23-byte one is shorter than a header
  // and reaches nothing, so only one entry is logged.
  connection.HandlePipeMessage(connection.PipeClient(), 0, stream);
  TMemoryStream shortOne(corrupt.substr(0, 23));
  connection.HandlePipeMessage(connection.PipeClient(), 0, shortOne);
  EXPECT_EQ(received, std::vector<std::string>{"Fehler(V2S)|text"});
}

TEST_F(HostConnectionTest, ModuleFunctionsNeedTheConnection) {
  SetModuleKey("c");
  EXPECT_FALSE(SendToHost(6068, 0, 0, 0, "", 0, 0));
  EXPECT_EQ(HostConnection(), nullptr);
  StartRelayAndWait();
  ASSERT_TRUE(ConnectHost(nullptr));
  ASSERT_NE(HostConnection(), nullptr);
  // A second ConnectHost also succeeds. The key "c" set before connecting is not kept: ModuleKey
  // starts empty, and SetModuleKey normalises later keys, so "D:\Data" becomes D:\DATA\.
  EXPECT_TRUE(ConnectHost(nullptr));
  EXPECT_EQ(HostConnection()->ModuleKey, "");
  SetModuleKey("D:\\Data");
  EXPECT_EQ(HostConnection()->ModuleKey, "D:\\DATA\\");
  SetModuleKey("");
  EXPECT_EQ(HostConnection()->ModuleKey, "");
  ReleaseHostConnection();
  EXPECT_EQ(HostConnection(), nullptr);
  EXPECT_FALSE(SendToHost(6068, 0, 0, 0, "", 0, 0));
}

TEST_F(HostConnectionTest, ClosingSendsWhatIsQueued) {
  StartRelayAndWait();
  RawPeer observer = RawPeer::ConnectTo();
  ASSERT_TRUE(ConnectHost(nullptr));
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(SendToHost(6068, i, 0, 0, "", 0, 0));
  // WriteCount above 0 means messages are still queued when the connection is released. All 50
  // must still arrive, in order.
  EXPECT_GT(HostConnection()->PipeClient().WriteCount(), 0);
  ReleaseHostConnection();
  for (int i = 0; i < 50; ++i) {
    std::string received;
    ASSERT_TRUE(observer.Receive(received)) << i;
    EXPECT_EQ(CommandTextOf(received), "6068<>" + std::to_string(i) + "<>0<>0<><><>0");
  }
}

// The relay is stopped with SIGSTOP; the Windows build leaves this case out.
#ifndef _WIN32
TEST_F(HostConnectionTest, ClosingDoesNotHangWhenTheLinkIsGone) {
  const int relay = StartRelay();
  ASSERT_TRUE(WaitForPipe());
  // The relay program is set to a missing file, so the broken link cannot start a new relay. After
  // SIGSTOP, 16 MiB of writes fill the socket, and releasing must return instead of waiting to
  // send them.
  TPipeClientConnect::SetRelayProgram(folder_ + "/no-such-relay");
  ASSERT_TRUE(ConnectHost(nullptr));
  ::kill(relay, SIGSTOP);  // the relay stops reading; the socket fills up
  const std::string big(1 << 20, 'z');
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(SendToHost(6068, 0, 0, 0, big, 0, 0));
  dispatcher_.PumpFor(200);
  Kill(relay);
  ASSERT_GT(HostConnection()->PipeClient().WriteCount(), 0);
  ReleaseHostConnection();
  EXPECT_EQ(HostConnection(), nullptr);
}
#endif  // _WIN32

}  // namespace
}  // namespace sp
