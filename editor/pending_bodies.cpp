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

void Editor::start_export(sheets::ExportRequest, EditorContext&) { not_built_yet("start_export"); }
void Editor::start_export(ExportRequest, std::function<void(std::size_t)>, EditorContext&) {
  not_built_yet("start_export");
}
void Editor::start_batch(sheets::BatchRequest, EditorContext&) { not_built_yet("start_batch"); }
void Editor::create_new_file(std::uint32_t, bool, EditorContext&) { not_built_yet("create_new_file"); }
void Editor::create_new_session(std::uint64_t, std::uint32_t, bool, EditorContext&) {
  not_built_yet("create_new_session");
}
void Editor::convert_document(std::uint64_t, std::uint32_t, EditorContext&) { not_built_yet("convert_document"); }
void Editor::finish_conversion(sheets::ConversionResult, EditorContext&) { not_built_yet("finish_conversion"); }
void Editor::apply_name(sheets::NameKind, std::uint64_t, std::string, EditorContext&) { not_built_yet("apply_name"); }
void Editor::apply_clip_time(std::uint64_t, double, double, EditorContext&) { not_built_yet("apply_clip_time"); }
void Editor::new_from_preset(std::uint32_t, bool, EditorContext&) { not_built_yet("new_from_preset"); }
void Editor::start_new_file(EditorContext&) { not_built_yet("start_new_file"); }
void Editor::start_new_session(EditorContext&) { not_built_yet("start_new_session"); }
void Editor::new_podcast_session(EditorContext&) { not_built_yet("new_podcast_session"); }
void Editor::start_transcription(EditorContext&) { not_built_yet("start_transcription"); }
void Editor::start_transcription_when_ready(bool, EditorContext&) { not_built_yet("start_transcription_when_ready"); }
void Editor::on_text_saved(const std::filesystem::path&, std::expected<void, std::string>, EditorContext&) {
  not_built_yet("on_text_saved");
}
void Editor::edit_rack_item(std::size_t, EditorContext&) { not_built_yet("edit_rack_item"); }
void Editor::edit_track_effect(std::uint64_t, std::size_t, EditorContext&) { not_built_yet("edit_track_effect"); }
void Editor::set_room_send(std::uint64_t, float, EditorContext&) { not_built_yet("set_room_send"); }

}  // namespace sound_app::editor
