/*
 * Carries what the sheets ask for over to the editor. Each starting method wraps one editor call
 * in a lambda and gives it to `run`, which supplies the editor and its context; the window
 * argument is not used. Reading the markers is the exception: it needs no update and returns its
 * result directly.
 */
#include "editor/sheet_starter.h"

#include <utility>

namespace sound_app::editor {

void SheetStarterOfEditor::start_export(sheets::ExportRequest request, ui::Window&, ui::App& app) {
  // The lambda holds `request` by reference and moves out of it, so `run` has to call it before
  // returning and no more than once. The same goes for the other methods that move an argument on.
  run(app, [&](Editor& e, EditorContext& cx) { e.start_export(std::move(request), cx); });
}

void SheetStarterOfEditor::start_batch(sheets::BatchRequest request, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.start_batch(std::move(request), cx); });
}

void SheetStarterOfEditor::create_new_file(std::uint32_t sample_rate, bool stereo, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.create_new_file(sample_rate, stereo, cx); });
}

void SheetStarterOfEditor::create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast,
                                              ui::Window&, ui::App& app) {
  // Counts and rates go on as given; nothing is checked against a range here.
  run(app, [&](Editor& e, EditorContext& cx) { e.create_new_session(tracks, sample_rate, podcast, cx); });
}

void SheetStarterOfEditor::convert_document(std::uint64_t channels, std::uint32_t sample_rate, ui::Window&,
                                            ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.convert_document(channels, sample_rate, cx); });
}

void SheetStarterOfEditor::finish_conversion(sheets::ConversionResult result, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.finish_conversion(std::move(result), cx); });
}

void SheetStarterOfEditor::apply_name(sheets::NameKind kind, std::uint64_t target, std::string name, ui::Window&,
                                      ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.apply_name(kind, target, std::move(name), cx); });
}

void SheetStarterOfEditor::insert_generated(sheets::GenerateRequest request, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.insert_generated(std::move(request), cx); });
}

void SheetStarterOfEditor::apply_clip_time(std::uint64_t clip_id, double stretch, double pitch, ui::Window&,
                                           ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.apply_clip_time(clip_id, stretch, pitch, cx); });
}

std::vector<session::Marker> SheetStarterOfEditor::active_markers(ui::App& app) {
  // Upgrading keeps the editor alive while it is read. If it has gone, the result is an empty
  // list, which looks the same as a document without markers.
  const auto editor = editor_.upgrade();
  return editor ? editor->read(app).active_markers() : std::vector<session::Marker>{};
}

}  // namespace sound_app::editor
