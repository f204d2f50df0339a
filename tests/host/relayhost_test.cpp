#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/localpipe.h"
#include "platform/process.h"
#include "platform/sharedsection.h"
#include "testing/pipetestsupport.h"

namespace sp {
namespace {

using testing::RawPeer;

class RelayTest : public testing::PipeTest {};

TEST_F(RelayTest, PassesEveryMessageUnchangedToEveryOtherClientInOrder) {
  ASSERT_GT(StartRelay(), 0);
  ASSERT_TRUE(WaitForPipe());
  RawPeer a = RawPeer::ConnectTo(), b = RawPeer::ConnectTo(), c = RawPeer::ConnectTo();
  ASSERT_TRUE(a.Valid() && b.Valid() && c.Valid());
  std::string huge(16 << 20, 'h');
  huge[7] = '\0';
  huge[huge.size() - 1] = '\xff';
  const std::vector<std::string> fromA = {"first", "", huge, std::string(10000, 's')};
  for (const auto& m : fromA) ASSERT_TRUE(a.Send(m, 20000));
  ASSERT_TRUE(b.Send("from b"));
  for (RawPeer* receiver : {&b, &c}) {
    for (const auto& m : fromA) {
      std::string got;
      ASSERT_TRUE(receiver->Receive(got, 20000));
      EXPECT_TRUE(got == m) << got.size() << " vs " << m.size();
    }
  }
  std::string got;
  ASSERT_TRUE(c.Receive(got));
  EXPECT_EQ(got, "from b");
  ASSERT_TRUE(a.Receive(got));
  EXPECT_EQ(got, "from b");  // a never gets its own messages back
  EXPECT_FALSE(a.Receive(got, 100));
}

// Garbage is a broken length prefix, which only the socket stand-in has.
#ifndef _WIN32
TEST_F(RelayTest, ClientsThatBreakOffOrSendGarbageDisturbNobody) {
  ASSERT_GT(StartRelay(), 0);
  ASSERT_TRUE(WaitForPipe());
  RawPeer a = RawPeer::ConnectTo(), b = RawPeer::ConnectTo();
  RawPeer garbage = RawPeer::ConnectTo(), halfway = RawPeer::ConnectTo();
  ASSERT_TRUE(garbage.SendRaw(std::string("\xff\xff\xff\x7f garbage", 12)));
  ASSERT_TRUE(halfway.SendRaw(std::string("\x10\x00\x00\x00half", 8)));
  halfway.Close();
  std::string got;
  EXPECT_FALSE(garbage.Receive(got, 2000));  // the relay ends that connection
  ASSERT_TRUE(a.Send("still here"));
  ASSERT_TRUE(b.Receive(got));
  EXPECT_EQ(got, "still here");
  ASSERT_TRUE(b.Send("and back"));
  ASSERT_TRUE(a.Receive(got));
  EXPECT_EQ(got, "and back");
}
#endif  // _WIN32

TEST_F(RelayTest, EndsByItselfWhenTheLastClientHasGone) {
  const int relay = StartRelay({"--idle-ms", "300"});
  ASSERT_TRUE(WaitForPipe());
  {
    RawPeer a = RawPeer::ConnectTo();
    ASSERT_TRUE(a.Valid());
    SleepMs(600);  // longer than the idle time: a connected client keeps the relay
    EXPECT_TRUE(ProcessRunning(relay));
  }
  EXPECT_EQ(WaitProcess(relay), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/KorvoPipeServer001"));
}

TEST_F(RelayTest, ASecondRelayLeavesTheFirstServing) {
  // Idle long enough that starting the second (slow under Wine) cannot end it.
  const int first = StartRelay({"--idle-ms", "60000"});
  ASSERT_TRUE(WaitForPipe());
  const int second = StartRelay();
  EXPECT_EQ(WaitProcess(second), 0);
  EXPECT_TRUE(ProcessRunning(first));
  RawPeer a = RawPeer::ConnectTo(), b = RawPeer::ConnectTo();
  ASSERT_TRUE(a.Send("one relay"));
  std::string got;
  ASSERT_TRUE(b.Receive(got));
  EXPECT_EQ(got, "one relay");
}

TEST_F(RelayTest, TerminationSignalEndsItCleanly) {
  const int relay = StartRelay({"--pipe", "OtherPipe"});
  ASSERT_TRUE(WaitForPipe("OtherPipe"));
  ASSERT_TRUE(AskProcessToEnd(relay));
  EXPECT_EQ(WaitProcess(relay), 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/OtherPipe"));
  EXPECT_EQ(WaitProcess(StartRelay({"--idle-ms"})), 1);
}

// Users, socket paths and shm objects are POSIX's; the Windows build leaves
// this case out.
#ifndef _WIN32
// Another local user can neither reach the relay's socket nor open an order
// section: the relay's folder is private to its user and sections are
// created 0600. The refusals are checked as EACCES on the exact socket path
// and object name, so a wrong path cannot pass for a refusal.
TEST_F(RelayTest, ASecondLocalUserCanNeitherConnectNorOpenASection) {
  if (::geteuid() != 0) GTEST_SKIP() << "creating a second local user needs root";
  constexpr const char* kUser = "sp-second";
  if (!::getpwnam(kUser)) {
    ASSERT_EQ(std::system("useradd --system --no-create-home --shell /usr/sbin/nologin sp-second"), 0);
  }
  const passwd* other = ::getpwnam(kUser);
  ASSERT_NE(other, nullptr);
  const uid_t uid = other->pw_uid;
  const gid_t gid = other->pw_gid;

  ASSERT_GT(StartRelay(), 0);
  ASSERT_TRUE(WaitForPipe());
  const std::string socketPath = LocalPipePath("KorvoPipeServer001");
  TSharedSection section;
  ASSERT_EQ(section.Create("SecondUserSection", 4096), 0);
  const std::string objectName = SharedSectionObjectName("SecondUserSection");

  // The child tries both; its exit status has bit 0 for a socket that
  // answered other than with EACCES, bit 1 for a section likewise.
  const auto tryAs = [&](bool asOther) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (asOther && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(100);
      int status = 0;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
      const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (connected || errno != EACCES) status |= 1;
      const int shm = ::shm_open(objectName.c_str(), O_RDONLY, 0);
      if (shm >= 0 || errno != EACCES) status |= 2;
      ::_exit(status);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(tryAs(false), 3) << "the owner reaches both";
  EXPECT_EQ(tryAs(true), 0) << "1: the socket, 2: the section let the other user in; 100: no switch of user";
}

#endif  // _WIN32

}  // namespace
}  // namespace sp
