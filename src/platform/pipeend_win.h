// A connected pipe end of the Windows pipe layer: the pipe handle with its
// overlapped read and write, registered under the int that the portable
// interfaces (localpipe.h, pipewait.h) carry. One message is read at a time
// into `buffer`; a longer one arrives in parts (ERROR_MORE_DATA) that
// TMessageReader joins in `message`. One write is in flight at a time; its
// bytes belong to the writer's queue until it has finished.
// The registry is safe from any thread; one end is used by one thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace sp {

struct TPipeEnd {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  OVERLAPPED read{};
  std::vector<char> buffer;
  bool readStarted = false;
  bool readFinished = false;
  DWORD readGot = 0;
  DWORD readError = ERROR_SUCCESS;
  std::string message;
  OVERLAPPED write{};
  bool writeStarted = false;
  bool writeFinished = false;
  DWORD writeError = ERROR_SUCCESS;
};

// Registers a connected pipe (owned from now on); its int, or -1.
int AdoptPipeEnd(HANDLE pipe);
// The end registered under `fd`, or nullptr for any other handle.
TPipeEnd* FindPipeEnd(int fd);
// Cancels what is in flight, closes the pipe and forgets the end.
void ClosePipeEnd(int fd);

// Starts reading the next message part (the read event is set when it is in).
void StartRead(TPipeEnd& end);
// True when the started read has finished (readGot, readError set); with
// `wait`, waits for it.
bool FinishRead(TPipeEnd& end, bool wait);
void StartWrite(TPipeEnd& end, const std::string& bytes);
bool FinishWrite(TPipeEnd& end, bool wait);

}  // namespace sp
