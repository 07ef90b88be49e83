/*
 * Supplies a fixed chapter name pattern and leaves {n} unreplaced.
 */
#include "audio/unnamed_chapter_text.h"

namespace sound_app::audio {

std::string_view unnamed_chapter_text() { return "Chapter {n}"; }

}  // namespace sound_app::audio
