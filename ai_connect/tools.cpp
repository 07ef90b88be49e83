/*
 * Holds the table of tools offered to an assistant and looks a tool up in it by name. Each row
 * joins the texts that describe the tool to a pointer to its argument record, from which the row
 * builds its schema, and to a kind that separates questions from changes and the export. The table
 * is constant, so lookups share it without a lock.
 */
#include "ai_connect/tools.h"

namespace sound_app::ai {

// The header's extern declaration gives this const array external linkage. The size is fixed at
// 13: a row too many does not compile, but one too few leaves a last row with an empty name and
// null args, which input_schema would dereference.
const std::array<ToolSpec, 13> TOOLS = {{
    {"app_status", "App status",
     "The open documents and the one in view: a single file (length, sample rate, channels, selection, markers) "
     "or a multitrack session (tracks, clips, length).",
     &kNoArgs, ToolKind::Query},
    {"list_tracks", "List tracks",
     "The session's tracks: id, name, kind (dialogue, music, effects, ambience, other), volume dB, pan, mute, "
     "solo, clips and live effects.",
     &kNoArgs, ToolKind::Query},
    {"list_clips", "List clips",
     "Every clip of the session: id, track, name, start and length in seconds, gain dB, fades in seconds, and "
     "whether its file is missing.",
     &kNoArgs, ToolKind::Query},
    {"list_markers", "List markers", "The markers of the file or session: name, start and length in seconds.",
     &kNoArgs, ToolKind::Query},
    {"list_effects", "List effects",
     "Every effect id with its plain name, what it does, whether it can run live on a track, and its settings.",
     &kNoArgs, ToolKind::Query},
    {"get_loudness", "Get loudness",
     "Integrated loudness (LUFS), loudness range, true peak, peak, RMS, DC offset and clipping of a range of the "
     "file, or of the whole session's mix.",
     &kRangeArgs, ToolKind::Query},
    {"get_peaks", "Get peaks",
     "Peak and RMS levels in dB per channel over a range of the file, and an envelope of peak levels over time.",
     &kPeaksArgs, ToolKind::Query},
    {"select_range", "Select a range",
     "Selects a stretch of the file in seconds (or places the cursor). Effects and edits then work on it.",
     &kSelectArgs, ToolKind::Change},
    {"apply_effect", "Apply an effect",
     "Applies an effect to a range of the file (or adds it live to a session track). One undo step.", &kEffectArgs,
     ToolKind::Change},
    {"match_loudness", "Match loudness",
     "Brings the file or the session's mix to a loudness target with a true-peak ceiling. One undo step.",
     &kLoudnessArgs, ToolKind::Change},
    {"cut_range", "Cut, trim or silence a range",
     "Deletes a range of the file and closes the gap, keeps only it, or makes it silent. One undo step.", &kCutArgs,
     ToolKind::Change},
    {"add_marker", "Add a marker", "Adds a named marker (or a range marker) to the file or session. One undo step.",
     &kMarkerArgs, ToolKind::Change},
    {"export_audio", "Export audio",
     "Exports the file or the session's mix in a format, with loudness matched when asked. The user chooses where "
     "to save it.",
     &kExportArgs, ToolKind::Export},
}};

// The pointer leads into the table, so the caller must not free it. A name without a row, the
// empty one included, gives nullptr, which has to be tested before use.
const ToolSpec* find_tool(std::string_view name) {
  for (const ToolSpec& tool : TOOLS) {
    if (tool.name == name) {
      return &tool;
    }
  }
  return nullptr;
}

}  // namespace sound_app::ai
