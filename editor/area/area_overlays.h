#pragma once

// What both document areas lay over their canvas or put on their root: a ruler time, a marker
// flag, the playhead's time tag, and the root's press, wheel and pinch listeners.

#include <cstddef>

#include "editor/area/area_colours.h"
#include "editor/area/area_input.h"
#include "editor/area/ruler.h"
#include "editor/area/wave_area_scene.h"
#include "editor/editor.h"
#include "ui/element.h"

namespace sound_app::editor {

using AreaPress = void (AreaInput::*)(Editor&, const ui::MouseDownEvent&, EditorContext&);
using MarkerPress = void (AreaInput::*)(Editor&, std::size_t, const ui::MouseDownEvent&, EditorContext&);

ui::Div ruler_label(const RulerLabel& label, float top, const AreaColours& colours);

// The flag in `colour` with the marker's name cut at 160 px; a press on it runs `press` of the
// area input with the marker's index. The caller places it.
ui::Div marker_flag_box(const ui::ElementId& id, const MarkerFlag& flag, ui::Hsla colour, const Editor& editor,
                        EditorContext& self, MarkerPress press);

ui::Div playhead_tag(const PlayheadTag& tag, float top, const AreaColours& colours);

// The root's listeners, none without an area input: a press that a control over the area did
// not take runs `press`; the wheel and the pinch zoom and scroll.
ui::Div with_pointer_input(ui::Div root, const Editor& editor, EditorContext& self, AreaPress press);

}  // namespace sound_app::editor
