// The editor's playback interface over the play module, and its tick.

#include "editor/play/editor_play.h"
#include "engine/play/output_setup.h"
#include "engine/play/playback_commands.h"
#include "engine/play/recording.h"
#include "engine/play/tick.h"

namespace sound_app::editor {
namespace {

// Runs the play operation with the editor's links, lending it this update; nothing without links.
template <class Operation>
void with_play(Editor& editor, EditorContext& cx, Operation operation) {
  if (!editor.play_links) return;
  // Lives until with_play returns, so the operation is finished before the destructor records what
  // the player holds.
  const PlayCall call(editor, cx);
  operation(call.editor());
}

}  // namespace

void Editor::play_pause(EditorContext& cx) { with_play(*this, cx, play::play_pause); }

void Editor::stop_playback(EditorContext& cx) { with_play(*this, cx, play::stop_playback); }

void Editor::stop_all(EditorContext& cx) { with_play(*this, cx, play::stop_all); }

void Editor::finish_take(EditorContext& cx) {
  // A lambda, because play::finish_take is called with one argument here and with two below, so
  // its bare name could not be passed as the operation.
  with_play(*this, cx, [](play::PlayEditor e) { play::finish_take(e); });
}

void Editor::finish_take_before_closing(EditorContext& cx) {
  with_play(*this, cx, [](play::PlayEditor e) { play::finish_take(e, play::TakeOpening::AtOnce); });
}

void Editor::give_up_player(EditorContext& cx) { with_play(*this, cx, play::give_up_player); }

void Editor::record(EditorContext& cx) {
  // Decided before a tab is opened, since active() may answer differently afterwards. With a take
  // running or a document active, no new document is made.
  const bool into_new_document = !play.take && !active();
  if (into_new_document) open_new_recording(std::nullopt, cx);
  with_play(*this, cx, play::record);
  // Without play links with_play does nothing, so no take appears and the new tab goes again at
  // once. Dropping the last tab relies on open_new_recording adding its tab at the end.
  if (into_new_document && !play.take) {
    // The take did not start: the start screen shows again, as it was.
    drop_tab(tabs.size() - 1);
    active_tab.reset();
    cx.notify();
  }
}

void Editor::set_play_position(std::uint64_t frame, bool locate, EditorContext& cx) {
  with_play(*this, cx, [&](play::PlayEditor e) { play::set_play_position(e, frame, locate); });
}

void Editor::seek_to_seconds(double seconds, EditorContext& cx) {
  with_play(*this, cx, [&](play::PlayEditor e) { play::seek_to_seconds(e, seconds); });
}

void Editor::update_loop(EditorContext& cx) { with_play(*this, cx, play::update_loop); }

void Editor::restart_playback(EditorContext& cx) { with_play(*this, cx, play::restart_playback); }

void Editor::set_click_track(EditorContext& cx) {
  // Takes only the play state and the services, not the host with its tabs, unlike the operations
  // passed whole.
  with_play(*this, cx, [](play::PlayEditor e) { play::set_click_track(e.state, e.services); });
}

void Editor::play_file_range(std::vector<dsp::RackItem> items, EditorContext& cx) {
  // Capturing `items` by reference and moving from it works because with_play calls the operation
  // at most once, before it returns.
  with_play(*this, cx, [&](play::PlayEditor e) { play::play_file_range(e, std::move(items)); });
}

void Editor::tick(bool slow, EditorContext& cx) {
  if (!play_links) {
    // The journal pass does not depend on playback: without links it runs straight from here, on
    // slow ticks only.
    if (slow) journal_pass(cx);
    return;
  }
  // Made directly instead of through with_play, because play::tick also takes the journal pass,
  // which PlayEditor does not carry.
  const PlayCall call(*this, cx);
  play::tick(play, play_links->host, play_links->services, play_links->journal, slow);
}

void EditorPlayback::stop_all(EditorContext& cx) { editor_.stop_all(cx); }

void EditorPlayback::finish_take(EditorContext& cx) { editor_.finish_take(cx); }

// Hands out this same object, and only while the editor has an engine player. That player may go
// later, so stop, pump and playing check for it again.
Player* EditorPlayback::player() { return editor_.play.player ? this : nullptr; }

void EditorPlayback::prepare_playback(EditorContext& cx) {
  with_play(editor_, cx, [](play::PlayEditor e) { play::prepare_playback(e, std::nullopt); });
}

void EditorPlayback::update_loop(EditorContext& cx) { editor_.update_loop(cx); }

// Sends Stop straight to the engine player without a PlayCall. True means that there was a player
// and the send succeeded, not that the sound has already ended.
bool EditorPlayback::stop() {
  return editor_.play.player && editor_.play.player->send(engine::EngineCommand::of(engine::CommandKind::Stop)).has_value();
}

void EditorPlayback::pump() {
  if (editor_.play.player) editor_.play.player->pump();
}

bool EditorPlayback::playing() const {
  return editor_.play.player && editor_.play.player->status().playing.load() != 0;
}

}  // namespace sound_app::editor
