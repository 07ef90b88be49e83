/*
 * Passes what the sheets ask for on to the editor, by two routes. Changes go through run, which
 * gives the body the editor and its context and drops any result; questions upgrade the weak
 * handle and read the editor directly, because they have an answer to return. The bodies capture
 * the parameters by reference and move out of them, so a body must run at most once and before its
 * method returns. The window parameters stay unused, as the editor's methods take the context
 * instead.
 */
#include "editor/sheets/sheet_starter.h"

#include <utility>

namespace sound_app::editor {

// The request carries its own window handle; the editor's second argument is always null on this
// route.
void SheetStarterOfEditor::start_export(sheets::ExportRequest request, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.start_export(std::move(request), nullptr, cx); });
}

void SheetStarterOfEditor::start_batch(sheets::BatchRequest request, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.start_batch(std::move(request), cx); });
}

void SheetStarterOfEditor::create_new_file(std::uint32_t sample_rate, bool stereo, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.create_new_file(sample_rate, stereo, cx); });
}

void SheetStarterOfEditor::create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast,
                                              ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.create_new_session(tracks, sample_rate, podcast, cx); });
}

void SheetStarterOfEditor::convert_document(std::uint64_t channels, std::uint32_t sample_rate, ui::Window&,
                                            ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.convert_document(channels, sample_rate, cx); });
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

// `stop` is what the sheet saw on its button and goes on unchanged; whether a preview still plays
// is not asked again here.
void SheetStarterOfEditor::toggle_effect_preview(dsp::RackItem item, bool stop, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.toggle_effect_preview(std::move(item), stop, cx); });
}

// An empty origin is passed on as it is: the choice between replacing and appending is left to the
// editor.
void SheetStarterOfEditor::put_rack_item(dsp::RackItem item, std::optional<sheets::RackOrigin> origin, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.put_rack_item(std::move(item), std::move(origin), cx); });
}

void SheetStarterOfEditor::update_track_insert(sheets::InsertChange change, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.update_track_insert(std::move(change), cx); });
}

void SheetStarterOfEditor::apply_effect_item(dsp::RackItem item, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.apply_effect_item(std::move(item), cx); });
}

// The index alone could point at a different insert if the chain changed while the sheet was open,
// so the kind goes along to be checked against it.
void SheetStarterOfEditor::remove_track_insert(std::uint64_t track_id, std::size_t index, dsp::RackEffectId kind,
                                               ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.remove_track_insert(track_id, index, kind, cx); });
}

void SheetStarterOfEditor::apply_file_info(document::TagSet info, ui::Window&, ui::App& app) {
  run(app, [&](Editor& e, EditorContext& cx) { e.apply_file_info(std::move(info), cx); });
}

// The result is the caller's own list, which later edits to the markers don't reach. It is empty
// both without markers and without an editor, so a caller can't tell the two apart.
std::vector<session::Marker> SheetStarterOfEditor::active_markers(ui::App& app) {
  const auto editor = editor_.upgrade();
  return editor ? editor->read(app).active_markers() : std::vector<session::Marker>{};
}

// Copies the editor's list, so the sheet may keep it after the editor changes its own.
std::vector<dsp::Favourite> SheetStarterOfEditor::favourites(ui::App& app) {
  const auto editor = editor_.upgrade();
  return editor ? editor->read(app).favourites : std::vector<dsp::Favourite>{};
}

// Without an editor the answer is false, and the read is never reached.
bool SheetStarterOfEditor::file_previewing(ui::App& app) {
  const auto editor = editor_.upgrade();
  return editor && editor->read(app).play.previewing;
}

}  // namespace sound_app::editor
