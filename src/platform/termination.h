// Turns the termination requests SIGTERM and SIGINT into a readable
// descriptor, so an event loop can end its program the normal way instead of
// being killed in the middle of it. The signal handler only writes one byte
// to a pipe (async-signal-safe); the loop watches the read end.
// Install once, on the main thread, before other threads start.
#pragma once

namespace sp {

// Installs the handlers and returns the pipe's read end (non-blocking,
// close-on-exec), or -1 when the pipe cannot be made. Later calls return
// the same descriptor.
int InstallTerminationPipe();
// Reads away the pending bytes; true when at least one request came.
bool TakeTerminationRequests();

}  // namespace sp
