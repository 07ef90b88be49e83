/*
 * Gives the play module access to the editor's open tabs by index, and lends it the editor context
 * of the update in progress. Simple queries and the scroll setter work on `editor_.tabs` directly,
 * while opening, activating and removing tabs, placing takes and redrawing also need `context()`.
 * That context exists only while a PlayCall is alive: its constructor puts the pointer into the
 * host and its destructor puts the former one back. When the outermost call ends, it also notes in
 * the editor what the player holds.
 */
#include <cassert>
#include <utility>

#include "editor/documents/opening.h"
#include "editor/play/editor_play.h"

namespace sound_app::editor {

std::size_t EditorPlayHost::tab_count() const { return editor_.tabs.size(); }

document::DocumentTab& EditorPlayHost::tab(std::size_t index) { return editor_.tabs.at(index); }

std::optional<std::size_t> EditorPlayHost::active_index() const { return editor_.active_tab; }

std::uint32_t EditorPlayHost::tab_id(std::size_t index) const { return editor_.tabs.at(index).id; }

bool EditorPlayHost::given_up(std::size_t index) const {
  const document::DocumentTab& tab = editor_.tabs.at(index);
  // With both revisions at 7 the tab counts as given up; once document_revision moves on to 8 it
  // no longer does.
  return tab.discarded_revision == tab.document_revision;
}

std::shared_ptr<audio::MediaCache> EditorPlayHost::media_cache(std::size_t index) {
  return editor_.tabs.at(index).media_cache;
}

std::shared_ptr<const dsp::NoiseProfile> EditorPlayHost::noise_profile(std::size_t index) const {
  return editor_.tabs.at(index).noise_profile;
}

play::TabScroll EditorPlayHost::scroll(std::size_t index) const {
  const document::DocumentTab& tab = editor_.tabs.at(index);
  return {tab.view_start, tab.frames_per_pixel, tab.view_width};
}

void EditorPlayHost::set_scroll_start(std::size_t index, double start) { editor_.tabs.at(index).view_start = start; }

std::optional<std::size_t> EditorPlayHost::index_of_tab(std::uint32_t id) const { return editor_.tab_index(id); }

std::optional<std::filesystem::path> EditorPlayHost::file_path(std::size_t index) const {
  return editor_.tabs.at(index).path;
}

std::uint8_t EditorPlayHost::origin_marker(std::size_t index) const {
  // 255 stands for a tab without a lesson, and open_tab turns it back into nullopt, so it cannot
  // serve as a lesson number.
  return editor_.tabs.at(index).lesson.value_or(std::uint8_t{255});
}

void EditorPlayHost::activate_tab(std::size_t index) { editor_.activate_tab(index, context()); }

void EditorPlayHost::remove_tab(std::size_t index) {
  editor_.drop_tab(index);
  // Whichever tab was removed, none is active afterwards; a caller that wants another one shown
  // has to activate it.
  editor_.active_tab.reset();
  context().notify();
}

void EditorPlayHost::open_tab(document::DocumentTab opened, std::uint8_t origin_marker) {
  const std::optional<std::uint8_t> lesson =
      origin_marker == 255 ? std::nullopt : std::optional<std::uint8_t>(origin_marker);
  editor_.open_tab(std::move(opened), lesson, context());
}

void EditorPlayHost::place_recorded_take(play::TakePlacement placement) {
  // Mode is 1 for a punched track and 0 for any other target. The label is not moved here, so it
  // can still be read below.
  TakePlacement take{.mode = placement.target == play::TakeTarget::PunchedTrack ? 1u : 0u,
                     .media = std::move(placement.media),
                     .name = std::move(placement.clip_name),
                     .track_id = placement.track_id,
                     .start = placement.clip_start,
                     .length = placement.clip_length};
  editor_.place_recorded_take(placement.label, std::move(take), context());
}

std::string EditorPlayHost::open_error_message(const audio::OpenError& error) const {
  return editor::open_error_message(error);
}

bool EditorPlayHost::drag_in_progress() const { return editor_.drag_mode != document::kNoDrag; }

void EditorPlayHost::redraw() { context().notify(); }

EditorContext& EditorPlayHost::context() const {
  // Every play operation runs inside a PlayCall.
  assert(cx_ != nullptr);
  return *cx_;
}

// Keeps the pointer it replaces, so calls can nest: the inner context applies until the inner call
// ends. `play_links` must be set, as it is not checked here.
PlayCall::PlayCall(Editor& editor, EditorContext& cx)
    : editor_(editor), outer_(std::exchange(editor.play_links->host.cx_, &cx)) {}

PlayCall::~PlayCall() {
  editor_.play_links->host.cx_ = outer_;
  // A nested call stops here, because the operation around it is still running and its own
  // PlayCall will record the final state.
  if (outer_) return;
  // The documents' rebuild rule reads what the engine was last prepared to play.
  const auto& player = editor_.play.player;
  if (player && player->source) {
    editor_.prepared_playback =
        PreparedPlayback{player->source->tab_id, player->source->step_id, player->source->preview};
  } else {
    editor_.prepared_playback.reset();
  }
}

play::PlayEditor PlayCall::editor() const {
  return play::PlayEditor{editor_.play, editor_.play_links->host, editor_.play_links->services};
}

}  // namespace sound_app::editor
