/*
 * Default bodies for the operations that the window's actions and controls run. Control passes
 * from the caller through the virtual call to a member of the editor given as `e`, with the
 * context moved to the end of the arguments. Nothing is stored here, and no update is started,
 * since the caller is already inside one. The four pure virtual operations get no body, so a
 * concrete subclass must supply them, while it may override just those of the others that it wants
 * to intercept.
 */
#include <utility>

#include "editor/editor.h"

namespace sound_app::editor {

// The editor's member must not call the operation of the same name in turn: the default would lead
// straight back to the member and recurse without end. Calling the member directly also bypasses
// any override.
void EditorOperations::open_new_file_sheet(Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); }
void EditorOperations::open_new_session_sheet(Editor& e, EditorContext& cx) { e.open_new_session_sheet(cx); }
void EditorOperations::open_export_sheet(Editor& e, EditorContext& cx) { e.open_export_sheet(cx); }
void EditorOperations::open_info_sheet(Editor& e, EditorContext& cx) { e.open_info_sheet(cx); }
void EditorOperations::open_batch_sheet(Editor& e, EditorContext& cx) { e.open_batch_sheet(cx); }
void EditorOperations::open_generate_sheet(Editor& e, EditorContext& cx) { e.open_generate_sheet(cx); }
void EditorOperations::open_convert_sheet(Editor& e, EditorContext& cx) { e.open_convert_sheet(cx); }
void EditorOperations::show_start_screen(Editor& e, EditorContext& cx) { e.show_start_screen(cx); }
void EditorOperations::open_demo(Editor& e, EditorContext& cx) { e.open_demo(cx); }
void EditorOperations::prompt_open(Editor& e, EditorContext& cx) { e.prompt_open(cx); }
// Unlike the plain forwards, this one first looks up the active document, because the editor's
// `save` works on a tab id. With no active tab it does nothing, whatever `save_as` says.
void EditorOperations::save(Editor& e, bool save_as, EditorContext& cx) {
  if (const document::DocumentTab* tab = e.active()) e.save(tab->id, save_as, {}, cx);
}
// `index` is a position among the tabs, not an id like the one `save` passes on, so it is only
// meaningful while the order of the tabs stays as the caller saw it.
void EditorOperations::request_close_tab(Editor& e, std::size_t index, EditorContext& cx) {
  e.request_close_tab(index, cx);
}
void EditorOperations::mix_to_file(Editor& e, EditorContext& cx) { e.mix_to_file(cx); }
void EditorOperations::find_missing_files(Editor& e, EditorContext& cx) { e.find_missing_files(cx); }
// The list is taken by value and moved on, so a caller that hands over a temporary pays for no
// copy of the paths. `paths` must not be read after the move.
void EditorOperations::on_files_dropped(Editor& e, std::vector<std::filesystem::path> paths, EditorContext& cx) {
  e.on_files_dropped(std::move(paths), cx);
}

// One operation serves both directions: true undoes, false redoes. An override that records calls
// has to keep the flag to tell them apart.
void EditorOperations::undo_redo(Editor& e, bool undo, EditorContext& cx) { e.undo_redo(undo, cx); }
void EditorOperations::cut(Editor& e, EditorContext& cx) { e.cut(cx); }
void EditorOperations::copy(Editor& e, EditorContext& cx) { e.copy(cx); }
void EditorOperations::paste(Editor& e, bool mix, EditorContext& cx) { e.paste(mix, cx); }
void EditorOperations::delete_selection(Editor& e, EditorContext& cx) { e.delete_selection(cx); }
void EditorOperations::crop(Editor& e, EditorContext& cx) { e.crop(cx); }
void EditorOperations::silence(Editor& e, EditorContext& cx) { e.silence(cx); }
void EditorOperations::insert_silence(Editor& e, EditorContext& cx) { e.insert_silence(cx); }
void EditorOperations::select_all(Editor& e, EditorContext& cx) { e.select_all(cx); }
void EditorOperations::deselect(Editor& e, EditorContext& cx) { e.deselect(cx); }
void EditorOperations::add_marker(Editor& e, EditorContext& cx) { e.add_marker(cx); }
void EditorOperations::transcribe(Editor& e, EditorContext& cx) { e.transcribe(cx); }
void EditorOperations::import_markers(Editor& e, EditorContext& cx) { e.import_markers(cx); }
void EditorOperations::export_markers(Editor& e, EditorContext& cx) { e.export_markers(cx); }
void EditorOperations::capture_noise(Editor& e, EditorContext& cx) { e.capture_noise(cx); }
void EditorOperations::fix_recording(Editor& e, EditorContext& cx) { e.fix_recording(cx); }
void EditorOperations::analyze(Editor& e, bool whole_file, EditorContext& cx) { e.analyze(whole_file, cx); }
void EditorOperations::open_effect(Editor& e, dsp::RackEffectId effect, EditorContext& cx) { e.open_effect(effect, cx); }
void EditorOperations::add_track(Editor& e, EditorContext& cx) { e.add_track(cx); }
void EditorOperations::prompt_insert_audio(Editor& e, EditorContext& cx) { e.prompt_insert_audio(cx); }
void EditorOperations::split(Editor& e, EditorContext& cx) { e.split(cx); }
void EditorOperations::open_clip_time(Editor& e, EditorContext& cx) { e.open_clip_time(cx); }
void EditorOperations::find_noise(Editor& e, EditorContext& cx) { e.find_noise(cx); }
// The channel number goes on unchecked; a value other than 0 or 1 is not stopped here.
void EditorOperations::toggle_selection_channel(Editor& e, std::uint8_t channel, EditorContext& cx) {
  e.toggle_selection_channel(channel, cx);
}
void EditorOperations::apply_spectral_edit(Editor& e, SpectralEdit edit, EditorContext& cx) {
  e.apply_spectral_edit(edit, cx);
}
// `picked` is forwarded as the segment's position, so the order of the segments in the control and
// the meaning of the number in the editor must change together.
void EditorOperations::switch_fix_compare(Editor& e, std::size_t picked, EditorContext& cx) {
  e.switch_fix_compare(picked, cx);
}

void EditorOperations::record(Editor& e, EditorContext& cx) { e.record(cx); }
void EditorOperations::play_pause(Editor& e, EditorContext& cx) { e.play_pause(cx); }
// `stop` and `stop_playback` reach different members of the editor. Overriding one leaves the
// default of the other in place, so a test that watches for stopping needs both.
void EditorOperations::stop(Editor& e, EditorContext& cx) { e.stop(cx); }
void EditorOperations::stop_playback(Editor& e, EditorContext& cx) { e.stop_playback(cx); }
void EditorOperations::go_start(Editor& e, EditorContext& cx) { e.go_start(cx); }
void EditorOperations::go_end(Editor& e, EditorContext& cx) { e.go_end(cx); }
// The play module's seek moves by the given seconds already.
void EditorOperations::seek_by_seconds(Editor& e, double seconds, EditorContext& cx) { e.seek_to_seconds(seconds, cx); }
void EditorOperations::toggle_loop(Editor& e, EditorContext& cx) { e.toggle_loop(cx); }
void EditorOperations::toggle_metronome(Editor& e, EditorContext& cx) { e.toggle_metronome(cx); }

// The factor is not limited here; zero, negative or huge values arrive at the editor as given.
void EditorOperations::zoom_by(Editor& e, double factor, EditorContext& cx) { e.zoom_by(factor, cx); }
void EditorOperations::zoom_selection(Editor& e, EditorContext& cx) { e.zoom_selection(cx); }
void EditorOperations::zoom_all(Editor& e, EditorContext& cx) { e.zoom_all(cx); }
void EditorOperations::toggle_spectrum(Editor& e, EditorContext& cx) { e.toggle_spectrum(cx); }
void EditorOperations::toggle_snap(Editor& e, EditorContext& cx) { e.toggle_snap(cx); }
void EditorOperations::toggle_ripple(Editor& e, EditorContext& cx) { e.toggle_ripple(cx); }
void EditorOperations::show_wave_view(Editor& e, EditorContext& cx) { e.show_wave_view(cx); }
void EditorOperations::show_mix_view(Editor& e, EditorContext& cx) { e.show_mix_view(cx); }
void EditorOperations::toggle_learn_panel(Editor& e, EditorContext& cx) { e.toggle_learn_panel(cx); }
void EditorOperations::set_spectral_tool(Editor& e, SpectralTool tool, EditorContext& cx) {
  e.set_spectral_tool(tool, cx);
}


void EditorOperations::activate_tab(Editor& e, std::size_t index, EditorContext& cx) { e.activate_tab(index, cx); }
// The editor's `open_path` takes an optional second argument, which is left empty here. A caller
// that needs to set it cannot do so through this operation.
void EditorOperations::open_path(Editor& e, const std::filesystem::path& path, EditorContext& cx) {
  e.open_path(path, std::nullopt, cx);
}
// An empty `target_track` is passed on as it is, not replaced by a default track. The editor's
// extra flag is fixed to false, so this route cannot ask for the other behaviour.
void EditorOperations::load_files(Editor& e, const std::filesystem::path& path, std::optional<std::size_t> target_track,
                                  EditorContext& cx) {
  e.load_files(path, target_track, false, cx);
}
// Favourites and rack items are addressed by position. Removing or moving one can shift the
// others, so an index kept from before such a change may name a different item.
void EditorOperations::apply_favourite(Editor& e, std::size_t index, EditorContext& cx) { e.apply_favourite(index, cx); }
void EditorOperations::remove_favourite(Editor& e, std::size_t index, EditorContext& cx) { e.remove_favourite(index, cx); }
void EditorOperations::edit_rack_item(Editor& e, std::size_t index, EditorContext& cx) { e.edit_rack_item(index, cx); }
void EditorOperations::move_rack_item_up(Editor& e, std::size_t index, EditorContext& cx) {
  e.move_rack_item_up(index, cx);
}
void EditorOperations::remove_rack_item(Editor& e, std::size_t index, EditorContext& cx) { e.remove_rack_item(index, cx); }
// Passes the wanted state instead of flipping the current one, so repeating a call with the same
// `on` asks for the same result.
void EditorOperations::set_rack_item_on(Editor& e, std::size_t index, bool on, EditorContext& cx) {
  e.set_rack_item_on(index, on, cx);
}
void EditorOperations::toggle_rack_preview(Editor& e, EditorContext& cx) { e.toggle_rack_preview(cx); }
void EditorOperations::apply_rack(Editor& e, EditorContext& cx) { e.apply_rack(cx); }
void EditorOperations::save_rack_as_favourite(Editor& e, EditorContext& cx) { e.save_rack_as_favourite(cx); }
// The track is named by id and the effect by its position. Both are unsigned integers that convert
// silently, so swapped arguments would still compile; keep the order id, then index, in all four
// track effect operations.
void EditorOperations::edit_track_effect(Editor& e, std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  e.edit_track_effect(track_id, index, cx);
}
void EditorOperations::move_track_effect_up(Editor& e, std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  e.move_track_effect_up(track_id, index, cx);
}
void EditorOperations::remove_track_effect(Editor& e, std::uint64_t track_id, std::size_t index, EditorContext& cx) {
  e.remove_track_effect(track_id, index, cx);
}
void EditorOperations::set_track_effect_enabled(Editor& e, std::uint64_t track_id, std::size_t index, bool enabled,
                                                EditorContext& cx) {
  e.set_track_effect_enabled(track_id, index, enabled, cx);
}
// No track id is passed, unlike in `set_track_volume_live`, so the choice of track is left to the
// editor.
void EditorOperations::set_track_ducking(Editor& e, float amount_db, EditorContext& cx) {
  e.set_track_ducking(amount_db, cx);
}
// Four integers in a row convert into one another without an error, so the order index, start,
// end, click count must match the editor's member exactly.
void EditorOperations::click_marker(Editor& e, std::size_t index, std::uint64_t start, std::uint64_t end,
                                    std::size_t click_count, EditorContext& cx) {
  e.click_marker(index, start, end, click_count, cx);
}
void EditorOperations::delete_marker(Editor& e, std::size_t index, EditorContext& cx) { e.delete_marker(index, cx); }
void EditorOperations::cancel_speech_job(Editor& e, EditorContext& cx) { e.cancel_speech_job(cx); }
// The level operations hand over decibels as given: -6.0 arrives as -6.0, with no conversion to a
// linear gain and no clamping on the way.
void EditorOperations::set_track_volume_live(Editor& e, std::uint64_t track_id, float volume_db, EditorContext& cx) {
  e.set_track_volume_live(track_id, volume_db, cx);
}
void EditorOperations::set_room_send(Editor& e, std::uint64_t track_id, float level_db, EditorContext& cx) {
  e.set_room_send(track_id, level_db, cx);
}
void EditorOperations::set_master_volume(Editor& e, float volume_db, EditorContext& cx) {
  e.set_master_volume(volume_db, cx);
}
void EditorOperations::fix_file_loudness(Editor& e, EditorContext& cx) { e.fix_file_loudness(cx); }
void EditorOperations::fix_session_loudness(Editor& e, EditorContext& cx) { e.fix_session_loudness(cx); }
void EditorOperations::refresh_session_analysis(Editor& e, EditorContext& cx) { e.refresh_session_analysis(cx); }
// Acts on the editor's own selection, so the caller must have the intended track selected before
// the call; the crossfade operation below works the same way.
void EditorOperations::set_selected_track_kind(Editor& e, session::TrackKind kind, EditorContext& cx) {
  e.set_selected_track_kind(kind, cx);
}
void EditorOperations::set_selected_track_crossfade(Editor& e, session::FadeShape shape, EditorContext& cx) {
  e.set_selected_track_crossfade(shape, cx);
}
// Despite the name, `on` carries the wanted state and nothing is flipped here. `fix` and `on`
// would also convert into each other silently if swapped.
void EditorOperations::toggle_quick_fix(Editor& e, std::uint64_t track_id, std::uint8_t fix, bool on,
                                        EditorContext& cx) {
  e.toggle_quick_fix(track_id, fix, on, cx);
}

}  // namespace sound_app::editor
