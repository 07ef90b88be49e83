// The commands that change the active tab's selection without touching its document: select
// all, deselect, and switching one channel of the channel mask.

#include <cstdint>
#include <utility>

#include "editor/editor.h"

namespace sound_app::editor {
namespace {

// Every channel of the document on: a session counts as one channel, and from eight channels
// on all eight bits are set, the channels past them counting as on whatever the mask says.
std::uint8_t full_mask(const document::DocumentTab& tab) {
  const std::size_t channels = tab.sound_file() ? tab.sound_file()->audio->channels.size() : 1;
  return channels >= 8 ? 0xFF : static_cast<std::uint8_t>((1u << channels) - 1u);
}

}  // namespace

void Editor::select_all(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab) return;
  document::ViewState view = tab->view;
  if (const document::SoundFile* file = tab->sound_file()) {
    view.start = 0;
    view.end = file->audio->frames();
    view.spectral.reset();
    view.band.reset();
  } else {
    view.selected_clips.clear();
    for (const session::Track& track : tab->session()->tracks) {
      for (const session::Clip& clip : track.clips) view.selected_clips.push_back(clip.id);
    }
  }
  set_selection(std::move(view), cx);
}

void Editor::deselect(EditorContext& cx) {
  document::ViewState view;
  if (const document::DocumentTab* tab = active()) {
    view.start = view.end = tab->view.start;
    view.selected_track = tab->view.selected_track;
    view.channel_mask = tab->view.channel_mask;
  }
  set_selection(std::move(view), cx);
}

void Editor::toggle_selection_channel(std::uint8_t channel, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab) return;
  const std::uint8_t full = full_mask(*tab);
  const std::uint8_t current = tab->view.channel_mask == 0 ? full : tab->view.channel_mask;
  const auto bit = static_cast<std::uint8_t>(1u << (channel % 8));
  // Switching off the only channel on switches on all the others instead: never none.
  auto next = static_cast<std::uint8_t>(current == bit ? bit ^ full : current ^ bit);
  if (next == full) next = 0;
  document::ViewState view = tab->view;
  view.channel_mask = next;
  set_selection(std::move(view), cx);
}

}  // namespace sound_app::editor
