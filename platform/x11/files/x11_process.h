// The layer's one way of starting another program: fork and exec, with no shell between
// (the arguments reach it as they are), its standard input on /dev/null and its output
// on /dev/null, in a log of ours or read back for a message, never on our own standard
// output or error: a program started here must not keep a pipe that our caller reads
// open after we end. Either detached, to outlive us, or waited for with a limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/result.h"

namespace x11 {

// The file of the program `name` on the PATH, as a shell finds it; `name` itself when it
// holds a slash; "" when there is none.
std::string programOnPath(const std::string& name);

// Starts arguments[0] (a name looked up on the PATH, or a path) with the arguments, in a
// session of its own, in the root folder, and as no child of ours (a process in between
// starts it and ends), so that it outlives this program and nothing here has to wait for
// it. Its standard output and error go to the open file `output` (-1 for /dev/null),
// which the caller made where it may write. Done with its process id in `pid`, else what
// failed, with the system's error number: ENOENT when the program is not on the PATH.
Result startDetached(const std::vector<std::string>& arguments, int output, pid_t& pid);

// Runs arguments[0] as above, but as our child, and waits for it to end, at most for
// `limit`; one that is still running then is killed. Done when it ended with status 0;
// else the failure names the command and says how it ended, with the last line it wrote
// (its standard output and error are read here, and shown only in the failure).
Result runWaiting(const std::vector<std::string>& arguments, std::chrono::milliseconds limit);

}  // namespace x11
