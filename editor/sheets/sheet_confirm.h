#pragma once

// What the confirm steps of the export and batch sheets share. Each step runs on what the
// sheet's confirm button captured when the sheet was drawn: an unknown preset leaves the sheet
// open; otherwise the top sheet closes and, after the current update, the editor starts the work
// inside an update of the window (the host's close_and_finish). A window or editor gone by then
// drops the request without a word.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "audio/export/export_presets.h"

namespace sound_app::editor::sheets {

// How a confirm step finds the chosen preset: `audio::find_export_preset`, which offers the MP3
// presets only while the LAME library is there.
using PresetLookup = std::function<std::optional<audio::ExportPreset>(std::string_view)>;
std::optional<audio::ExportPreset> find_offered_preset(std::string_view id);

// Whether the LAME library is there now; the export and batch sheets ask at every render.
using LameCheck = std::function<bool()>;
bool lame_library_found();

// The number part of a format row's or button's identifier: 31 × the preset id's length in
// bytes + the code of its last character (209 for "wav16"). Several presets share a key.
std::int64_t export_row_key(std::string_view preset_id);

// Keeps the first 64 characters of a typed batch file-name template, then turns every "/", "\"
// and ":" into "_".
std::string batch_name_template(std::string_view typed);

}  // namespace sound_app::editor::sheets
