#pragma once

// What the pointer listeners of both document areas share: the pointer in the area's own
// coordinates, the frame under it and the editor's focus.

#include <cstdint>
#include <optional>

#include "editor/editor.h"

namespace sound_app::editor {

// The window point in the area's coordinates; none before the area was laid out.
std::optional<ui::Point> local_point(const Editor& editor, ui::Point window_point);

// The frame under local x, with the timeline starting at `header`; never below 0.
std::uint64_t frame_at(const document::DocumentTab& tab, float x, float header);

// Moves the keyboard focus into the document area on the next frame.
void take_focus(Editor& editor, EditorContext& cx);

}  // namespace sound_app::editor
