// The wave area of a single file: the canvas with its drawing lists, and over it the ruler
// labels, the marker flags, the playhead tag and, for an empty file, the empty state.

#include <memory>
#include <string>
#include <utility>

#include "editor/area/area_input.h"
#include "editor/area/area_overlays.h"
#include "editor/area/editor_listener.h"
#include "editor/area/wave_area_scene.h"
#include "editor/area/wave_summary.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/empty_state.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor {
namespace {

// Offsets from the area's top edge. The flags at 38 and the tag at 52 both start inside the ruler
// band, which runs from 36 to 68; the empty state at 92 starts 24 px below the lanes' top. They
// are plain numbers, so they do not follow if the bands in wave_geometry.h move.
constexpr float kFlagTop = 38.0f;
constexpr float kTagTop = 52.0f;
constexpr float kEmptyStateTop = 92.0f;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The file's summary when it was made from the samples shown.
const WaveSummary* current_summary(const TabViewCaches* caches, const document::SoundFile& file) {
  // The expiry test has to come before the comparison: an expired source locks to null, and null
  // would compare equal to a file that has no audio.
  if (!caches || !caches->wave_summary || caches->summary_source.expired()) return nullptr;
  const auto source = caches->summary_source.lock();
  // Buffers are compared by address, not by content. Once an edit has given the file a new buffer,
  // the old summary is no longer handed out, and the frame is drawn with a null summary.
  return source == file.audio ? caches->wave_summary.get() : nullptr;
}

ui::AnyElement marker_flag(const MarkerFlag& flag, const Editor& editor, EditorContext& self, ui::ViewContext& cx) {
  // The marker's index keys both the flag's box and its tooltip, so flags with the same name still
  // have different ids.
  const ui::ElementId id("marker-flag", static_cast<std::int64_t>(flag.index));
  ui::Div element = marker_flag_box(id, flag, marker_colour(1.0f), editor, self, &AreaInput::begin_marker_drag_wave);
  const ui::components::tooltip::Tip tip{flag.name, std::string(texts().marker_drag_hint), std::nullopt, std::nullopt};
  // The tooltip makes the flag a positioned box of its own; a holder places it.
  return ui::div()
      .absolute()
      .left(flag.left)
      .top(kFlagTop)
      .child(ui::kit::with_tooltip(id, std::move(element), ui::components::tooltip::Tip::tooltip(tip), cx))
      .into_any_element();
}

ui::AnyElement empty_file_state() {
  return ui::div()
      .absolute()
      .left(0)
      .right(0)
      .top(kEmptyStateTop)
      .child(ui::components::empty::EmptyState{.id = "empty-file",
                                               .title = std::string(texts().nothing_here_yet),
                                               .message = std::string(texts().empty_file_hint),
                                               .action = std::nullopt,
                                               .icon = ui::IconId("audio-waveform")}
                 .into_any_element())
      .into_any_element();
}

}  // namespace

// Besides building elements, a render changes the tab: it stores the view's width, may fit the
// view and asks for spectrogram tiles. Those steps come before the scene is made, because the
// scene reads the same tab.
ui::AnyElement Editor::render_wave_area(ui::ViewContext& cx, EditorContext& self) {
  // 1: colours, preferences and size; nothing for a session or without a tab.
  const AreaColours colours = area_colours(ui::theme_colors(cx));
  const bool spectrum = ::shell::prefs::Preferences::current(cx.app()).spectrum;
  // The bounds come from the canvas callback further down, which runs after this function. The
  // first render therefore works with the assumed 800 by 400 px.
  const std::optional<ui::Bounds> bounds = *area_bounds;
  const float width = bounds ? bounds->size.width : kAssumedAreaWidth;
  const float height = bounds ? bounds->size.height : kAssumedAreaHeight;
  document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  // A file without audio ends here too, so the code below may dereference the audio without
  // testing it.
  if (!file || !file->audio) return ui::div().into_any_element();

  // 2, 3: the tab's view and the geometry.
  tab->view_width = width;
  // The fit waits for recorded bounds; otherwise the view would be fitted to the assumed width
  // instead of the real one.
  if (bounds && !tab->view_fitted) tab->fit_view(width);
  const auto found = view_caches.find(tab->id);
  const TabViewCaches* caches = found != view_caches.end() ? &found->second : nullptr;
  WaveAreaFrame frame{width,   height, wave_lane_layout(height, file->audio->channels.size(), spectrum),
                      colours, play.play_position, current_summary(caches, *file), nullptr};

  // 7: the spectrogram's tiles and picture, drawn by the scene.
  TileImage picture;
  // Without the spectrum nothing is requested, and the frame's spectrogram pointer stays null.
  if (spectrum) {
    request_spectrogram_tiles(*tab, width, self);
    picture = spectrogram_view_picture(
        *tab, {spectrogram_channel(tab->view.channel_mask, file->audio->channels.size()),
               {tab->view_start, tab->frames_per_pixel, width},
               frame.layout.spectrogram_height});
    // The frame only points at the picture, so `picture` is declared outside this block and lives
    // until the scene has been made.
    if (picture) frame.spectrogram = &*picture;
  }
  // Only the lists are moved out of the scene afterwards; its labels, flags, tag and empty mark
  // are still read below.
  WaveAreaScene scene = wave_area_scene(*tab, frame, tile_cache, [&cx](std::string_view text) {
    return ui::measure_text_width(text, cx, ui::TextRole::CAPTION.size, ui::TextRole::CAPTION.weight, 0);
  });

  // 16: the root, the canvas and the overlays.
  auto lists = std::make_shared<const WaveAreaLists>(std::move(scene.lists));
  // The paint callback runs after this function has returned, so it shares ownership of the lists
  // instead of referring to the local scene. The measuring callback likewise holds its own copy of
  // the bounds cell.
  ui::Div root = with_pointer_input(ui::div()
                                        .id("wave")
                                        .size_full()
                                        .relative_position()
                                        .overflow_hidden()
                                        .cursor(ui::CursorStyle::IBeam),
                                    *this, self, &AreaInput::on_wave_mouse_down)
                     .child(ui::canvas([cell = area_bounds](ui::Bounds b, ui::ViewContext& c) { record_area_bounds(*cell, b, c); },
                                       [lists, listeners = area_drag_listeners(*this, self)](
                                           ui::Bounds b, ui::Painter& painter, ui::ViewContext& c) {
                                         wave_area_paint(*lists, listeners, b, painter, c);
                                       })
                                .size_full());
  // Children are added after the canvas in this order: ruler labels, flags, playhead tag, empty
  // state. Changing the order changes which of them lies on top where they overlap.
  for (const RulerLabel& label : scene.labels) root = std::move(root).child(ruler_label(label, kRulerLabelTop, colours).into_any_element());
  for (const MarkerFlag& flag : scene.flags) root = std::move(root).child(marker_flag(flag, *this, self, cx));
  if (scene.tag) root = std::move(root).child(playhead_tag(*scene.tag, kTagTop, colours).into_any_element());
  if (scene.empty_file) root = std::move(root).child(empty_file_state());
  return std::move(root).into_any_element();
}

}  // namespace sound_app::editor
