/*
 * Defines the process-wide flag for unsaved work, which starts out false.
 */
#include "document/unsaved_work.h"

namespace sound_app::document {

std::atomic<bool> UNSAVED_WORK{false};

}  // namespace sound_app::document
