// The wave area of a single file: the canvas with its drawing lists, and over it the ruler
// labels, the marker flags, the playhead tag and, for an empty file, the empty state.

#include <memory>
#include <string>
#include <utility>

#include "editor/area/area_input.h"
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

constexpr float kFlagTop = 38.0f;
constexpr float kFlagHeight = 18.0f;
constexpr float kFlagPadding = 6.0f;
constexpr float kFlagMaxWidth = 160.0f;
constexpr float kFlagTextSize = 12.0f;
constexpr float kFlagWeight = 600.0f;
constexpr float kTagTop = 52.0f;
constexpr float kTagPadding = 4.0f;
constexpr float kTagTextSize = 12.0f;
constexpr float kEmptyStateTop = 92.0f;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// A pointer listener that holds a weak handle to the editor and runs `body` in an update of it
// through Editor::listener; nothing once the editor has gone.
template <typename Event, typename Body>
ui::Listener<Event> editor_listener(EditorContext& self, Body body) {
  return [editor = self.weak_entity(), body = std::move(body)](const Event& event, ui::EventContext& ec) {
    (void)Editor::listener(editor, ec.app(), [&](Editor& e, EditorContext& cx) { body(e, event, ec, cx); });
  };
}

// The file's summary when it was made from the samples shown.
const WaveSummary* current_summary(const TabViewCaches* caches, const document::SoundFile& file) {
  if (!caches || !caches->wave_summary || caches->summary_source.expired()) return nullptr;
  const auto source = caches->summary_source.lock();
  return source == file.audio ? caches->wave_summary.get() : nullptr;
}

ui::AnyElement ruler_label(const RulerLabel& label, const AreaColours& colours) {
  return ui::apply_text_role(ui::div()
                                 .absolute()
                                 .left(label.left)
                                 .top(kRulerLabelTop)
                                 .whitespace_nowrap()
                                 .text_color(colours.faint)
                                 .child(label.text),
                             ui::TextRole::CAPTION)
      .into_any_element();
}

ui::AnyElement marker_flag(const MarkerFlag& flag, const Editor& editor, EditorContext& self, ui::ViewContext& cx) {
  const ui::ElementId id("marker-flag", static_cast<std::int64_t>(flag.index));
  ui::Div element = ui::div()
                        .id(id)
                        .h(kFlagHeight)
                        .px(kFlagPadding)
                        .max_w(kFlagMaxWidth)
                        .rounded(kFlagPadding)
                        .flex()
                        .items_center()
                        .bg(marker_colour(1.0f))
                        .text_color(ui::white())
                        .text_size(kFlagTextSize)
                        .font_weight(kFlagWeight)
                        .whitespace_nowrap()
                        .text_ellipsis()
                        .overflow_hidden()
                        .cursor(ui::CursorStyle::PointingHand)
                        .child(flag.name);
  if (editor.area_input) {
    element = std::move(element).on_mouse_down(editor_listener<ui::MouseDownEvent>(
        self, [index = flag.index](Editor& e, const ui::MouseDownEvent& event, ui::EventContext& ec, EditorContext& c) {
          ec.stop_propagation();
          if (e.area_input) e.area_input->begin_marker_drag_wave(e, index, event, c);
        }));
  }
  const ui::components::tooltip::Tip tip{flag.name, std::string(texts().marker_drag_hint), std::nullopt, std::nullopt};
  // The tooltip makes the flag a positioned box of its own; a holder places it.
  return ui::div()
      .absolute()
      .left(flag.left)
      .top(kFlagTop)
      .child(ui::kit::with_tooltip(id, std::move(element), ui::components::tooltip::Tip::tooltip(tip), cx))
      .into_any_element();
}

ui::AnyElement playhead_tag(const PlayheadTag& tag, const AreaColours& colours) {
  return ui::div()
      .absolute()
      .left(tag.left)
      .top(kTagTop)
      .px(kTagPadding)
      .rounded(kTagPadding)
      .bg(colours.primary)
      .text_color(colours.primary_foreground)
      .text_size(kTagTextSize)
      .whitespace_nowrap()
      .child(tag.text)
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

// The root's pointer listeners and the window-wide ones of the paint; none without input.
std::optional<DragListeners> drag_listeners(const Editor& editor, EditorContext& self) {
  if (!editor.area_input) return std::nullopt;
  return DragListeners{
      editor_listener<ui::MouseMoveEvent>(
          self, [](Editor& e, const ui::MouseMoveEvent& event, ui::EventContext&, EditorContext& c) {
            e.drag_in_area(event, c);
          }),
      editor_listener<ui::MouseUpEvent>(
          self, [](Editor& e, const ui::MouseUpEvent& event, ui::EventContext&, EditorContext& c) {
            if (event.button == ui::MouseButton::Left) e.end_area_drag(c);
          })};
}

ui::Div with_pointer_input(ui::Div root, const Editor& editor, EditorContext& self) {
  if (!editor.area_input) return root;
  return std::move(root)
      .on_mouse_down(editor_listener<ui::MouseDownEvent>(
          self, [](Editor& e, const ui::MouseDownEvent& event, ui::EventContext&, EditorContext& c) {
            if (e.area_input) e.area_input->on_wave_mouse_down(e, event, c);
          }))
      .on_scroll_wheel(editor_listener<ui::ScrollWheelEvent>(
          self, [](Editor& e, const ui::ScrollWheelEvent& event, ui::EventContext&, EditorContext& c) {
            if (e.area_input) e.area_input->on_scroll_wheel(e, event, c);
          }))
      .on_pinch(editor_listener<ui::PinchEvent>(
          self, [](Editor& e, const ui::PinchEvent& event, ui::EventContext&, EditorContext& c) {
            if (e.area_input) e.area_input->on_pinch_zoom(e, event, c);
          }));
}

}  // namespace

ui::AnyElement Editor::render_wave_area(ui::ViewContext& cx, EditorContext& self) {
  // 1: colours, preferences and size; nothing for a session or without a tab.
  const AreaColours colours = area_colours(ui::theme_colors(cx));
  const bool spectrum = ::shell::prefs::Preferences::current(cx.app()).spectrum;
  const std::optional<ui::Bounds> bounds = *area_bounds;
  const float width = bounds ? bounds->size.width : kAssumedAreaWidth;
  const float height = bounds ? bounds->size.height : kAssumedAreaHeight;
  document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file || !file->audio) return ui::div().into_any_element();

  // 2, 3: the tab's view and the geometry.
  tab->view_width = width;
  if (bounds && !tab->view_fitted) tab->fit_view(width);
  const auto found = view_caches.find(tab->id);
  const TabViewCaches* caches = found != view_caches.end() ? &found->second : nullptr;
  WaveAreaFrame frame{width,   height, wave_lane_layout(height, file->audio->channels.size(), spectrum),
                      colours, play.play_position, current_summary(caches, *file), nullptr};

  // 7: the spectrogram's tiles and picture, drawn by the scene.
  TileImage picture;
  if (spectrum) {
    request_spectrogram_tiles(*tab, width, self);
    picture = spectrogram_view_picture(
        *tab, {spectrogram_channel(tab->view.channel_mask, file->audio->channels.size()),
               {tab->view_start, tab->frames_per_pixel, width},
               frame.layout.spectrogram_height});
    if (picture) frame.spectrogram = &*picture;
  }
  WaveAreaScene scene = wave_area_scene(*tab, frame, tile_cache, [&cx](std::string_view text) {
    return ui::measure_text_width(text, cx, ui::TextRole::CAPTION.size, ui::TextRole::CAPTION.weight, 0);
  });

  // 16: the root, the canvas and the overlays.
  auto lists = std::make_shared<const WaveAreaLists>(std::move(scene.lists));
  ui::Div root = with_pointer_input(ui::div()
                                        .id("wave")
                                        .size_full()
                                        .relative_position()
                                        .overflow_hidden()
                                        .cursor(ui::CursorStyle::IBeam),
                                    *this, self)
                     .child(ui::canvas([cell = area_bounds](ui::Bounds b, ui::ViewContext& c) { record_area_bounds(*cell, b, c); },
                                       [lists, listeners = drag_listeners(*this, self)](
                                           ui::Bounds b, ui::Painter& painter, ui::ViewContext& c) {
                                         wave_area_paint(*lists, listeners, b, painter, c);
                                       })
                                .size_full());
  for (const RulerLabel& label : scene.labels) root = std::move(root).child(ruler_label(label, colours));
  for (const MarkerFlag& flag : scene.flags) root = std::move(root).child(marker_flag(flag, *this, self, cx));
  if (scene.tag) root = std::move(root).child(playhead_tag(*scene.tag, colours));
  if (scene.empty_file) root = std::move(root).child(empty_file_state());
  return std::move(root).into_any_element();
}

}  // namespace sound_app::editor
