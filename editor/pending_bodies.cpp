// The editor's operations whose bodies come with later work: each says so in the debug log and
// changes nothing. Each body that lands replaces its line here.

#include <string_view>

#include "base/log.h"
#include "editor/editor.h"

namespace sound_app::editor {
namespace {

void not_built_yet(std::string_view operation) {
  ORV_LOG_DEBUG("sound_app::editor", "{} is not part of this build yet", operation);
}

}  // namespace

void Editor::start_export(ExportRequest, std::function<void(std::size_t)>, EditorContext&) {
  not_built_yet("start_export");
}
void Editor::insert_generated(sheets::GenerateRequest, EditorContext&) { not_built_yet("insert_generated"); }
void Editor::start_task(std::uint8_t, EditorContext&) { not_built_yet("start_task"); }
void Editor::start_transcription(EditorContext&) { not_built_yet("start_transcription"); }
void Editor::import_marker_list(const std::filesystem::path&, EditorContext&) { not_built_yet("import_marker_list"); }
void Editor::fix_recording(EditorContext&) { not_built_yet("fix_recording"); }
void Editor::edit_rack_item(std::size_t, EditorContext&) { not_built_yet("edit_rack_item"); }
void Editor::edit_track_effect(std::uint64_t, std::size_t, EditorContext&) { not_built_yet("edit_track_effect"); }
void Editor::fix_file_loudness(EditorContext&) { not_built_yet("fix_file_loudness"); }
void Editor::fix_session_loudness(EditorContext&) { not_built_yet("fix_session_loudness"); }

}  // namespace sound_app::editor
