#pragma once

#include <atomic>

namespace sound_app::document {

// Whether some open tab holds changes that are neither saved nor given up by
// the user. The editor's tick writes it; the quit guard reads it when the
// system asks the program to end.
extern std::atomic<bool> UNSAVED_WORK;

}  // namespace sound_app::document
