#pragma once

// One horizontal level bar on a 60 dB scale, with an optional peak mark; it fills its parent's
// width.

#include "ui/app.h"
#include "ui/color.h"
#include "ui/element.h"

namespace sound_app::editor {

// Where a linear level sits on the meter: 0 at -60 dBFS and below (and for what is no number),
// 1 at 0 dBFS and above, linear in dB between.
float meter_position(float value);
// Red above 0.97, amber above 0.85, else green.
ui::Hsla meter_colour(float position, ui::App& app);
// `peak` 0: no mark. The mark ends at the peak's position and shows only above 0.01.
ui::AnyElement level_meter(ui::App& app, float level, float peak);

}  // namespace sound_app::editor
