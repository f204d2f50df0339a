// Requests to end the running program: Ctrl+C (SIGINT), SIGTERM and SIGHUP.
// Once watched, these signals no longer end the process at once; they set a
// flag that the program's waits look at, so it can clean up (remove its
// shared section, close its window) and end by itself.
//
// WatchTerminationRequests may be called more than once; the flag is
// process-wide and safe to read from any thread.
#pragma once

namespace sp {

void WatchTerminationRequests();
// The signal number of the first request since watching began, 0 when none.
int TerminationRequest();

}  // namespace sp
