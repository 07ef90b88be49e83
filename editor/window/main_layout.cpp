// Everything below the title bar while a document is open: the document tabs from two on, the
// side panels, and the centre column of top bar, document area, transport and status bar.

#include <string>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "actions/key_contexts.h"
#include "editor/editor.h"
#include "editor/window/input_strip.h"
#include "editor/window/panel_colours.h"
#include "editor/window/status_bar.h"
#include "texts/lookup.h"
#include "widgets/checklist.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/fit_label.h"
#include "widgets/icon_button.h"
#include "widgets/overflow_row.h"
#include "widgets/tab_strip.h"
#include "widgets/text_role.h"

namespace sound_app::editor {
namespace {

using ui::components::tour::tour_anchor_canvas;

constexpr float kTopBarHeight = 44;
constexpr float kContextGap = 4;
constexpr float kContextTrailingWidth = 124;
constexpr float kFileInfoHideWidth = 60;
constexpr float kGuideInset = 12;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The callbacks use the strip's index directly as an index into `editor.tabs`, so the strip must
// list the tabs in the same order with none left out. The keys are positions as well: the third
// tab is "doc-2", and after an earlier one closes it becomes "doc-1".
ui::AnyElement document_tabs(const Editor& editor, EditorContext& self) {
  ui::components::tabs::TabStrip strip("doc-tabs");
  for (std::size_t i = 0; i < editor.tabs.size(); ++i) {
    const document::History& history = editor.tabs[i].history;
    // The mark comes from comparing two points in the history, not from a flag: saved at 3 and now
    // at 5 shows it, and a return to 3 clears it.
    strip.tabs.push_back({.key = "doc-" + std::to_string(i),
                          .label = editor.tabs[i].name,
                          .unsaved = history.saved_at != history.current});
  }
  // With no active tab the strip shows the first one as selected.
  strip.selected = editor.active_tab.value_or(0);
  strip.on_change = self.listener([](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& cx) {
    e.activate_tab(index, cx);
  });
  // Closing goes through the editor's operations as a request; nothing is taken out of `tabs`
  // here, unlike the switch of tabs above, which the editor does itself.
  strip.on_close = self.listener([](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& cx) {
    e.operations->request_close_tab(e, index, cx);
  });
  return ui::div().child(std::move(strip).into_any_element()).into_any_element();
}

ui::AnyElement zoom_button(const char* id, ui::IconId icon, std::string_view tip, const ui::Action& action) {
  return ui::widgets::IconButton(id, icon).with_label(std::string(tip)).with_action(action).into_any_element();
}

ui::AnyElement zoom_group() {
  const auto& t = texts();
  return ui::div()
      .flex_shrink_0()
      .child(ui::div()
                 .flex()
                 .flex_row()
                 .items_center()
                 .gap(2)
                 .child(zoom_button("zoom-out", "zoom-out", t.zoom_out, sound::ZoomOut()))
                 .child(zoom_button("zoom-in", "zoom-in", t.zoom_in, sound::ZoomIn()))
                 .child(zoom_button("zoom-selection", "scan-search", t.zoom_to_selection, sound::ZoomSelection()))
                 .child(zoom_button("zoom-all", "maximize-2", t.show_everything, sound::ZoomAll())))
      .into_any_element();
}

// Takes `row` by value because it is used up: the items move into the overflow row and the summary
// into the label at its end.
ui::AnyElement top_bar(ToolRow row, ui::ViewContext& cx, EditorContext& self) {
  ui::App& app = cx.app();
  ui::components::overflow::OverflowRow items("context-items");
  for (ui::AnyElement& item : row.items) items.items.push_back({std::move(item), std::nullopt});
  items.gap = kContextGap;
  items.reserved_width = kContextTrailingWidth;
  items.align_start = true;
  // The elements of `row` have been moved away by now, so the menu asks the editor for a new set
  // when it needs one. The weak handle keeps the menu from holding the editor alive; if the editor
  // is gone, the list is empty.
  items.more_content = [editor = self.weak_entity()](ui::ViewContext& c) {
    return editor.update(c.app(), [&](Editor& e, EditorContext& ecx) { return e.render_tool_row(c, ecx).items; })
        .value_or(std::vector<ui::AnyElement>{});
  };
  // The summary takes the free width and pushes the zoom buttons to the right edge. When space
  // runs out the summary gives way, since the zoom group does not shrink.
  items.trailing =
      ui::div()
          .flex()
          .flex_row()
          .flex_1()
          .min_w(0)
          .items_center()
          .child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                     .flex()
                     .flex_1()
                     .min_w(0)
                     .justify_end()
                     .px(8)
                     .text_color(panel_colour(kMutedText, app))
                     .child(ui::fit::FitLabel("file-info", std::move(row.summary))
                                .with_hide_below(kFileInfoHideWidth)
                                .into_any_element()))
          .child(zoom_group())
          .into_any_element();
  return ui::div()
      .id("top-bar")
      .relative_position()
      .flex()
      .flex_row()
      .items_center()
      .h(kTopBarHeight)
      .flex_shrink_0()
      .px(12)
      .border_b(1)
      .border_color(panel_colour(kSeparator, app))
      .child(tour_anchor_canvas("context"))
      .child(std::move(items).into_any_element())
      .into_any_element();
}

// Needs a take in `play`; the caller checks for one. The levels and colours are captured by value
// because painting happens after this function has returned, when the take may have grown or
// ended.
ui::AnyElement input_strip(const Editor& editor, ui::App& app) {
  const InputStripColours colours{panel_colour(kMeterBackground, app), panel_colour(kSeparator, app),
                                  panel_colour(kDanger, app)};
  return ui::div()
      .id("input-strip")
      .absolute()
      .inset(0)
      .child(ui::canvas([](ui::Bounds, ui::ViewContext&) {},
                        [levels = newest_input_levels(editor.play.take->envelope), colours](
                            ui::Bounds bounds, ui::Painter& painter, ui::ViewContext&) {
                          draw_input_strip(bounds, levels, colours, painter);
                        })
                 .size_full())
      .into_any_element();
}

ui::AnyElement guide_card(RunningGuide& guide, EditorContext& self) {
  ui::components::checklist::Checklist card("guide");
  card.title = guide.title();
  for (GuideStep& step : guide.steps()) card.items.push_back({std::move(step.text), step.done});
  // The card goes at once: the lesson's end need not tell the editor itself.
  card.on_close = self.listener([](Editor& e, ui::ViewContext& cx, EditorContext& editor) {
    // Checked again because the click comes later than the render, and the guide may have ended in
    // between.
    if (e.guide) e.guide->finish(cx.app());
    editor.notify();
  });
  return ui::div().absolute().top(kGuideInset).right(kGuideInset).child(std::move(card).into_any_element())
      .into_any_element();
}

}  // namespace

// Builds the layout from the inside out: document area, centre column, body with the side panels,
// then the tabs on top. The tab in view may be null; the top bar and status bar then become empty
// boxes, while the wave area and the transport are still rendered.
ui::AnyElement Editor::render_layout(ui::ViewContext& cx, EditorContext& self) {
  ui::App& app = cx.app();
  const document::DocumentTab* tab = tab_in_view();

  // Positioned relative so that the input strip and the guide card, both absolute, are laid out
  // against this area and not the window.
  ui::Div area = ui::div()
                     .id("area")
                     .relative_position()
                     .flex_1()
                     .min_h(0)
                     .key_context(std::string(actions::kSoundAreaContext))
                     .track_focus(area_focus_handle)
                     .child(tab && tab->is_session() ? render_tracks_area(cx, self) : render_wave_area(cx, self));
  // A take with another target leaves the document in view uncovered. The strip goes in after the
  // document so that it lies on top of it, and the guide card comes later still, so the strip does
  // not hide it.
  if (play.take && play.take->target == play::TakeTarget::NewDocument) area = std::move(area).child(input_strip(*this, app));
  area = std::move(area).child(tour_anchor_canvas("editor"));
  // A guide can be present without a current step; no card is shown then.
  if (guide && guide->current_id()) area = std::move(area).child(guide_card(*guide, self));

  // The zero minimum width lets this column become narrower than its content, so a long tool row
  // cannot push the right panel out of the window.
  ui::Div centre = ui::div()
                       .id("centre")
                       .flex()
                       .flex_col()
                       .flex_1()
                       .min_w(0)
                       .h_full()
                       .child(tab ? top_bar(render_tool_row(cx, self), cx, self) : ui::div().into_any_element())
                       .child(std::move(area))
                       .child(render_transport(cx, self))
                       .child(tab ? render_status_bar(*this, *tab, cx, self) : ui::div().into_any_element());

  ui::Div body = ui::div().flex().flex_row().items_center().flex_1().min_h(0).w_full();
  // Children are laid out from left to right in the order they are added, so the same flag is
  // tested on both sides of the centre column.
  if (show_panels) body = std::move(body).child(render_left_panel(cx, self));
  body = std::move(body).child(std::move(centre));
  if (show_panels) body = std::move(body).child(render_right_panel(cx, self));

  ui::Div root = ui::div().flex().flex_col().size_full();
  if (tabs.size() >= 2) root = std::move(root).child(document_tabs(*this, self));
  return std::move(root).child(std::move(body)).into_any_element();
}

}  // namespace sound_app::editor
