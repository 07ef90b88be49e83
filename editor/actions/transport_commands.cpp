// The transport commands that move the playhead or stop: stop (or back to where playback
// started), and the jumps to the start and the end of the document.

#include <algorithm>
#include <cstdint>

#include "editor/editor.h"
#include "engine/play/active_document.h"

namespace sound_app::editor {
namespace {

constexpr double kKeptVisible = 0.95;
constexpr double kLandsAt = 0.5;

// Moves the playhead to `frame` without a preview, and scrolls it into the middle of the view
// when it lies outside the view's first 95 %.
void jump_to(Editor& editor, std::uint64_t frame, EditorContext& cx) {
  editor.set_play_position(frame, false, cx);
  document::DocumentTab* tab = editor.active();
  if (!tab) return;
  const double span = static_cast<double>(tab->view_width) * tab->frames_per_pixel;
  const auto at = static_cast<double>(frame);
  if (at < tab->view_start || at > tab->view_start + kKeptVisible * span) {
    tab->view_start = std::max(0.0, at - kLandsAt * span);
  }
  cx.notify();
}

}  // namespace

void Editor::stop(EditorContext& cx) {
  if (play.take) return finish_take(cx);
  if (play.player && play.player->status().playing.load() != 0) return play_pause(cx);  // stops where it is
  if (play.player) {
    play::Player& player = *play.player;
    play::stop_transport(player);
    play.play_position = player.start_position;
    // A refused seek is dropped: the playhead is the editor's either way.
    (void)player.send_seek(player.start_position);
  }
  cx.notify();
}

void Editor::go_start(EditorContext& cx) { jump_to(*this, 0, cx); }

void Editor::go_end(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  jump_to(*this, tab ? tab->length_frames() : 0, cx);
}

}  // namespace sound_app::editor
