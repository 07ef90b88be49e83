#pragma once

// The progress of an export, which runs in one phase (the file, or a session's mix) or, with
// stems, in two: the mix reports the first half and the tracks the second.

#include "engine/render.h"

namespace sound_app::editor {

// Given to the mix: its progress p as it is, or p / 2 with stems.
engine::RenderProgress export_progress_first_half(engine::RenderProgress progress, bool stems);
// Given to the rendering of the tracks: 0.5 + p / 2.
engine::RenderProgress export_progress_second_half(engine::RenderProgress progress);

}  // namespace sound_app::editor
