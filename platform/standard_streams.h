#pragma once

namespace platform {

// Run first in main: opens /dev/null in place of whichever of standard input,
// output and error is closed, so that no file the program opens later lands on
// descriptors 0 to 2, and ignores SIGPIPE, so that a write to a closed pipe
// fails with EPIPE instead of ending the process.
void prepare_standard_streams();

}  // namespace platform
