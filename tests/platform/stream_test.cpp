/*
 * Exercises two streams, TMemoryStream over an in-memory byte string and THandleStream over a file
 * descriptor it closes when destroyed. The tests fix position and size rules, CopyFrom's count
 * convention, and which calls report failure by a short count and which throw.
 */
#include "platform/stream.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#endif

#include "platform/errors.h"
#include "platform/filesys.h"
#include "testing/scratchfolder.h"

namespace sp {
namespace {

TEST(MemoryStream, ReadWriteSeekAndSize) {
  TMemoryStream s;
  s.WriteText("hello");
  EXPECT_EQ(s.Size(), 5);
  // Seeking -2 from the end puts the position at 3, so the seven-byte write replaces "lo" and
  // grows the size from 5 to 10.
  s.Seek(-2, TSeekOrigin::End);
  s.WriteText("LOWORLD");  // overwrites and grows
  EXPECT_EQ(s.Bytes(), "helLOWORLD");
  s.SetPosition(3);
  EXPECT_EQ(s.ReadRest(), "LOWORLD");
  char c;
  EXPECT_EQ(s.Read(&c, 1), 0);  // at the end
  EXPECT_THROW(s.ReadBuffer(&c, 1), EReadError);
  // Shrinking below the position pulls the position back to the new size, here from 10 to 2.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.Bytes(), "he");
}

TEST(MemoryStream, CopyFromWholeSourceOrCount) {
  TMemoryStream source(std::string(100000, 'x') + "end");
  source.SetPosition(50);
  TMemoryStream all;
  // A count of 0 rewinds the source and copies all of it, ignoring position 50: 100000 + 3 bytes.
  EXPECT_EQ(all.CopyFrom(source, 0), 100003);  // 0: from the start, everything
  EXPECT_EQ(all.Bytes(), source.Bytes());
  source.Seek(-3, TSeekOrigin::End);
  TMemoryStream tail;
  EXPECT_EQ(tail.CopyFrom(source, 3), 3);
  EXPECT_EQ(tail.Bytes(), "end");
  // Asking for more than remains throws instead of copying short.
  EXPECT_THROW(tail.CopyFrom(source, 1), EReadError);  // source exhausted
}

TEST(HandleStream, FileRoundTripAndTruncate) {
  TScratchFolder scratch;
  int error = 0;
  const int fd = OpenFile(scratch / "stream", TFileOpen::Truncate, error);
  ASSERT_GE(fd, 0) << error;
  {
    THandleStream s(fd);
    s.WriteText("0123456789");
    EXPECT_EQ(s.Size(), 10);
    s.SetSize(4);
    EXPECT_EQ(s.Size(), 4);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadRest(), "0123");
  }
#ifndef _WIN32
  // fcntl on a closed descriptor returns -1, which shows the destructor closed fd.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // the stream closed its descriptor
#endif
}

TEST(HandleStream, FailedCallsReturnZeroOrRaise) {
  TScratchFolder scratch;
  // An empty file opened read-only, so every write below must fail.
  ASSERT_EQ(ReplaceFileContent(scratch / "read-only", ""), 0);
  int error = 0;
  THandleStream s(OpenFile(scratch / "read-only", TFileOpen::Read, error));
  char c = 'x';
  // Write reports failure as 0 bytes; WriteBuffer and SetSize raise instead.
  EXPECT_EQ(s.Write(&c, 1), 0);
  EXPECT_THROW(s.WriteBuffer(&c, 1), EWriteError);
  EXPECT_THROW(s.SetSize(10), EOSError);
}

}  // namespace
}  // namespace sp
