/*
 * Tests the pipe client against a server end running in the same process. Each test connects,
 * takes the server side with AcceptPeer, then drives writes, reads, disconnects or name changes
 * and checks what the client's recorded events saw. SetUp starts the server listening before any
 * client exists and hooks all four client events into vectors and a counter, so the tests look
 * only at those. Events arrive only while the test pumps the dispatcher, which is why most checks
 * wait in PumpUntil. TearDown destroys the client before the base teardown runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlink/localnames.h"
#include "hostlink/pipeclient.h"
#include "platform/pipewait.h"
#include "support/text1252.h"
#include "testing/pipetestsupport.h"

namespace sp {
namespace {

using testing::RawPeer;

// A client with its events recorded, and an in-process server end.
class PipeClientTest : public testing::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    ASSERT_TRUE(server_.Listen("KorvoPipeServer001"));
    client_ = std::make_unique<TPipeClient>();
    client_->OnPipeMessage = [this](TPipeClient&, uint32_t, TStream& stream) {
      // Each message stream handed to the handler starts at position 0, so ReadRest yields the
      // whole message and nothing before it.
      EXPECT_EQ(stream.Position(), 0);
      messages_.push_back(stream.ReadRest());
    };
    client_->OnPipeSent = [this](TPipeClient&, uint32_t, uint32_t size) { sent_.push_back(size); };
    client_->OnPipeError = [this](TPipeClient&, uint32_t, TPipeContext context, uint32_t code) {
      // In these tests, errors are expected only from the worker context; an error from any other
      // context fails the test as well as being recorded.
      EXPECT_EQ(context, TPipeContext::Worker);
      errors_.push_back(code);
    };
    client_->OnPipeDisconnect = [this](TPipeClient&, uint32_t) { ++disconnects_; };
  }
  void TearDown() override {
    client_.reset();
    PipeTest::TearDown();
  }

  // Waits up to 5000 ms for the listening end to become ready, then takes one pending connection
  // from it.
  RawPeer AcceptPeer() {
    TPipeWaiter waiter;
    waiter.Add(server_.Fd());
    waiter.Wait(5000);
    return RawPeer(server_.Accept());
  }

  TLocalPipeServer server_;
  std::unique_ptr<TPipeClient> client_;
  std::vector<std::string> messages_;
  std::vector<uint32_t> sent_;
  std::vector<uint32_t> errors_;
  int disconnects_ = 0;
};

// A second Connect while connected returns true but keeps the same pipe and opens nothing new.
// After one accept the server has no connection left, so Accept gives -1.
TEST_F(PipeClientTest, ConnectWhileConnectedOpensNothingNew) {
  ASSERT_TRUE(client_->Connect());
  const uint32_t pipe = client_->Pipe();
  EXPECT_TRUE(client_->Connect());
  EXPECT_EQ(client_->Pipe(), pipe);
  RawPeer first = AcceptPeer();
  EXPECT_TRUE(first.Valid());
  EXPECT_EQ(server_.Accept(), -1);
}

// With no server under that name, Connect fails, and Write is refused while unconnected, so
// nothing enters the write queue.
TEST_F(PipeClientTest, MissingServerGivesFalse) {
  client_->SetPipeName("NobodyServesThis");
  EXPECT_FALSE(client_->Connect());
  EXPECT_FALSE(client_->Connected());
  EXPECT_FALSE(client_->Write("x", 1));
  EXPECT_EQ(client_->WriteCount(), 0);
}

// 63 characters is the longest name accepted. A name of 64 characters, an empty name and a name
// with a backslash each throw and leave the previous name in place. Once connected, neither the
// pipe name nor the server name may change.
TEST_F(PipeClientTest, PipeNameRules) {
  const std::string longest(63, 'p');
  client_->SetPipeName(longest);
  EXPECT_EQ(client_->PipeName(), longest);
  for (const std::string& bad : {std::string(64, 'p'), std::string(), std::string("a\\b")}) {
    try {
      client_->SetPipeName(bad);
      ADD_FAILURE() << bad;
    } catch (const EPipeException& e) {
      EXPECT_EQ(e.Message(), "Invalid pipe name specified!");
    }
    EXPECT_EQ(client_->PipeName(), longest);
  }
  client_->SetPipeName("KorvoPipeServer001");
  ASSERT_TRUE(client_->Connect());
  // The unary plus turns each captureless lambda into a plain function pointer, so both share one
  // type and fit into one initializer list.
  for (auto change : {+[](TPipeClient& c) { c.SetPipeName("Other"); },
                      +[](TPipeClient& c) { c.SetServerName("Other"); }}) {
    try {
      change(*client_);
      ADD_FAILURE();
    } catch (const EPipeException& e) {
      EXPECT_EQ(e.Message(), "Cannot change property when client is connected!");
    }
  }
}

// The server name is compared with the computer name regardless of letter case. A match yields the
// local path with '.' as host. Any other name goes into the path as it is, and connecting to it
// fails here.
TEST_F(PipeClientTest, ServerNameDecidesLocalOrUnreachable) {
  client_->SetServerName(AnsiLowerCase(ComputerName()));
  EXPECT_EQ(client_->PipePath(), "\\\\.\\pipe\\KorvoPipeServer001");
  client_->SetServerName(AnsiUpperCase(ComputerName()));
  EXPECT_EQ(client_->PipePath(), "\\\\.\\pipe\\KorvoPipeServer001");
  EXPECT_TRUE(client_->Connect());
  client_->Disconnect();
  client_->SetServerName("elsewhere-" + ComputerName());
  EXPECT_EQ(client_->PipePath(), "\\\\elsewhere-" + ComputerName() + "\\pipe\\KorvoPipeServer001");
  EXPECT_FALSE(client_->Connect());
}

// Sizes of 10000 bytes and 1 MiB cross any buffer boundary, and the marked bytes at 4095 and 12345
// expose pieces that were joined in the wrong place. The extra 50 ms pump gives a fourth event
// time to appear if the empty message raised one.
TEST_F(PipeClientTest, MessagesOfAnySizeArriveWhole) {
  ASSERT_TRUE(client_->Connect());
  RawPeer peer = AcceptPeer();
  std::vector<std::string> sent = {std::string(10000, 'a'), std::string(1 << 20, 'b'), "", "tail"};
  sent[0][4095] = 'X';
  sent[1][12345] = 'Y';
  for (const auto& m : sent) ASSERT_TRUE(peer.Send(m));
  ASSERT_TRUE(PumpUntil([&] { return messages_.size() >= 3; }));
  dispatcher_.PumpFor(50);
  ASSERT_EQ(messages_.size(), 3u);  // the empty message raises nothing
  EXPECT_EQ(messages_[0], sent[0]);
  EXPECT_EQ(messages_[1], sent[1]);
  EXPECT_EQ(messages_[2], "tail");
}

// Each Write becomes one message on the peer, in call order. OnPipeSent reports each size once it
// has been written, and the queue is empty afterwards.
TEST_F(PipeClientTest, WritesBecomeMessagesInOrderWithSentEvents) {
  ASSERT_TRUE(client_->Connect());
  RawPeer peer = AcceptPeer();
  EXPECT_TRUE(client_->Write("first", 5));
  EXPECT_TRUE(client_->Write("second!", 7));
  std::string a, b;
  ASSERT_TRUE(peer.Receive(a));
  ASSERT_TRUE(peer.Receive(b));
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second!");
  ASSERT_TRUE(PumpUntil([&] { return sent_.size() == 2; }));
  EXPECT_EQ(sent_, (std::vector<uint32_t>{5, 7}));
  EXPECT_EQ(client_->WriteCount(), 0);
}

// Twelve 1 MiB writes go to a peer that reads nothing. Some are written out, each recorded in
// sent_, one is in flight when the peer closes, and the rest stay queued. Closing raises exactly
// one broken-pipe error and one disconnect, and resets the pipe handle.
TEST_F(PipeClientTest, ServerEndGivesBrokenPipeAndKeepsUnsentMessages) {
  ASSERT_TRUE(client_->Connect());
  RawPeer peer = AcceptPeer();
  // The peer reads nothing, so the socket fills and the rest waits queued.
  auto big = [](int i) { return std::string(1 << 20, static_cast<char>('a' + i)); };
  const int written = 12;
  for (int i = 0; i < written; ++i) ASSERT_TRUE(client_->Write(big(i).data(), 1 << 20));
  dispatcher_.PumpFor(100);
  peer.Close();
  ASSERT_TRUE(PumpUntil([&] { return disconnects_ == 1 && !errors_.empty(); }));
  EXPECT_EQ(errors_, std::vector<uint32_t>{kPipeErrorBrokenPipe});
  EXPECT_FALSE(client_->Connected());
  EXPECT_EQ(client_->Pipe(), TPipeClient::kInvalidPipe);
  // The message being written when the pipe broke is lost; the rest waits.
  EXPECT_EQ(client_->WriteCount(), written - static_cast<int>(sent_.size()) - 1);
  EXPECT_GT(client_->WriteCount(), 0);
  // Once disconnected, a new Write is refused rather than accepted.
  EXPECT_FALSE(client_->Write("dropped", 7));
  // For example, if 3 messages were sent before the break, WriteCount is 12 - 3 - 1 = 8 here.
  const int waiting = client_->WriteCount();

  // After the next Connect the waiting messages go out.
  ASSERT_TRUE(client_->Connect());
  RawPeer again = AcceptPeer();
  // In their order, from the one after the message that was cut off.
  for (int i = written - waiting; i < written; ++i) {
    std::string message;
    ASSERT_TRUE(again.Receive(message)) << i;
    EXPECT_TRUE(message == big(i)) << i;
  }
  // Every waiting message is written out once connected again, draining the queue to zero.
  ASSERT_TRUE(PumpUntil([&] { return client_->WriteCount() == 0; }));
}

// Only the socket stand-in frames messages itself; a Windows pipe keeps
// message boundaries, so there is no framing to break.
#ifndef _WIN32
TEST_F(PipeClientTest, BrokenFramingEndsTheConnection) {
  ASSERT_TRUE(client_->Connect());
  RawPeer peer = AcceptPeer();
  // Raw bytes that break the message framing end the connection with exactly one invalid-data
  // error and one disconnect.
  ASSERT_TRUE(peer.SendRaw(std::string("\xff\xff\xff\xff", 4)));
  ASSERT_TRUE(PumpUntil([&] { return disconnects_ == 1 && !errors_.empty(); }));
  EXPECT_EQ(errors_, std::vector<uint32_t>{kPipeErrorInvalidData});
}
#endif  // _WIN32

// Disconnect raises its event at once, checked without pumping, and raises no error. A second
// Disconnect while already disconnected raises nothing more.
TEST_F(PipeClientTest, DisconnectStopsTheWorkerAndRaisesTheEvent) {
  ASSERT_TRUE(client_->Connect());
  RawPeer peer = AcceptPeer();
  client_->Disconnect();
  EXPECT_FALSE(client_->Connected());
  EXPECT_EQ(disconnects_, 1);
  EXPECT_TRUE(errors_.empty());
  std::string none;
  // A 200 ms wait on the peer returns false once the client end is closed.
  EXPECT_FALSE(peer.Receive(none, 200));  // the peer sees the end
  client_->Disconnect();
  EXPECT_EQ(disconnects_, 1);
}

// QueryEndSession disconnects, sets the session-ending flag and returns true. Asked again, it
// still returns true and the flag stays set.
TEST_F(PipeClientTest, EndOfSessionDisconnectsForGood) {
  ASSERT_TRUE(client_->Connect());
  EXPECT_FALSE(client_->SessionEnding());
  EXPECT_TRUE(client_->QueryEndSession());
  EXPECT_FALSE(client_->Connected());
  EXPECT_TRUE(client_->SessionEnding());
  EXPECT_TRUE(client_->QueryEndSession());
  EXPECT_TRUE(client_->SessionEnding());
}

}  // namespace
}  // namespace sp
