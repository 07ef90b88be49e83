#pragma once

namespace platform {

// Makes the open file `destination` a copy-on-write clone of the open file
// `source` where the file system offers clones. Returns false, changing
// nothing, where it does not; the caller then copies the bytes itself.
bool clone_file_contents(int source, int destination);

}  // namespace platform
