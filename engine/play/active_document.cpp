/*
 * Answers questions about a tab whose document is either a single sound file or a session, and
 * acts on its view and on the player's transport.
 */
#include "engine/play/active_document.h"

#include <algorithm>
#include <variant>

namespace sound_app::editor::play {

const document::SoundFile* sound_file_of(const document::DocumentTab& tab) {
  return std::get_if<document::SoundFile>(&tab.document().body);
}

std::uint64_t document_length(const document::DocumentTab& tab) {
  if (const auto* file = sound_file_of(tab)) {
    return file->audio && !file->audio->channels.empty() ? file->audio->channels[0].size() : 0;
  }
  // A body that is not a sound file must be a session; `std::get` throws otherwise.
  return std::get<session::Session>(tab.document().body).length();
}

bool source_is_active_document(const PlayState& state, PlayHost& host) {
  const auto active = host.active_index();
  if (!state.player || !state.player->source || !active) return false;
  const PlaySource& source = *state.player->source;
  return !source.preview && source.tab_id == host.tab_id(*active);
}

void scroll_to_show(PlayHost& host, std::size_t index, double shown) {
  const TabScroll scroll = host.scroll(index);
  const double span = static_cast<double>(scroll.width) * scroll.frames_per_pixel;
  if (shown >= scroll.start && shown <= scroll.start + 0.95 * span) return;
  const double length = static_cast<double>(document_length(host.tab(index)));
  // With a view of 1000 frames and a length of 10000, frame 5000 puts the start at 4900, and frame
  // 9800 at 9500 instead of 9700.
  host.set_scroll_start(index, std::min(std::max(length - 0.5 * span, 0.0), std::max(shown - 0.1 * span, 0.0)));
}

void stop_transport(Player& player) {
  if (player.send(engine::EngineCommand::of(engine::CommandKind::Stop))) player.pump();
}

}  // namespace sound_app::editor::play
