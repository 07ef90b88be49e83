// The learn panel's reader: one guide with its picture, "Show me", its body, the previous and
// next guides and, on the wide panel, the guides of its group.

#include <string>
#include <utility>
#include <vector>

#include "base/fill_placeholders.h"
#include "shell/app_host.h"
#include "shell/learn/guide_markup.h"
#include "shell/learn/learn_cards.h"
#include "shell/learn/learn_views.h"
#include "shell/learn/learned_guides.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "widgets/button.h"
#include "widgets/icons.h"
#include "widgets/key_activation.h"

namespace shell::learn {
namespace {

// Width from which the wide panel sets the article and its side column next to each other; below
// it, everything stacks in one column.
constexpr float kSideBySideFrom = 760;
// Panel width from which the previous and next cards share a row.
constexpr float kNeighboursInRowFrom = 420;

// Guides without a group take the heading the list shows above them, so the reader and the list
// name the same section alike.
std::string group_title(const Guide& guide) {
  return guide.group ? *guide.group : std::string(l10n::texts<l10n::StartTexts>().start_here);
}

// The text with its labels at weight 600 and its keys at weight 500 on the subtle fill.
ui::AnyElement guide_text(std::string_view text, const LearnPanel& panel, const LearnColors& colors) {
  // The spans index into the expanded text, not into `text`, so run lengths must be worked out
  // after the expansion.
  ExpandedGuideText expanded = expand_guide_markup(text, panel.app_name);
  std::vector<ui::TextRun> runs;
  std::size_t at = 0;
  for (const GuideSpan& span : expanded.spans) {
    // A run carries a length but no position, so the plain stretch before a span needs a run of
    // its own. Spans at 4-8 and 10-12 give runs of 4, 4, 2 and 2. This relies on the spans coming
    // in ascending order without overlap. Text after the last span gets no run.
    if (span.start > at) runs.push_back(ui::TextRun{span.start - at, std::nullopt, std::nullopt, std::nullopt});
    const bool label = span.kind == GuideSpanKind::Label;
    runs.push_back(ui::TextRun{span.end - span.start, label ? 600.0f : 500.0f, std::nullopt,
                               label ? std::nullopt : std::optional(colors.subtle_fill)});
    at = span.end;
  }
  return ui::styled_text(std::move(expanded.text), std::move(runs));
}

// The row above the article: the way back to the list on the left, the guide's place in the
// reading order on the right. `index` counts from 0.
ui::Div top_row(std::size_t index, std::size_t count, ui::Context<LearnPanel>& self, ui::ViewContext& cx,
                const LearnColors& colors) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const ui::FocusHandle focus = cx.use_focus_handle("learn-back");
  // The click and key handlers share this one action, so a change to closing reaches both.
  auto close = [](LearnPanel& panel, ui::Context<LearnPanel>& panel_cx) { panel.close_guide(panel_cx); };
  ui::Div back = ui::apply_text_role(ui::div(), ui::TextRole::BODY)
                     .id("learn-back")
                     .track_focus(focus)
                     .accessible_name(std::string(texts.all_guides))
                     .cursor(ui::CursorStyle::PointingHand)
                     .flex_row()
                     .flex_shrink_0()
                     .items_center()
                     .gap(4)
                     .h(28)
                     .px(8)
                     .rounded(6)
                     .text_color(colors.muted)
                     .hover([c = colors.hover_fill](ui::StyleRefinement s) { return std::move(s).bg(c); })
                     .active([c = colors.subtle_fill](ui::StyleRefinement s) { return std::move(s).bg(c); })
                     .on_click(self.listener([close](LearnPanel& panel, const ui::ClickEvent&, ui::EventContext&,
                                                     ui::Context<LearnPanel>& panel_cx) { close(panel, panel_cx); }))
                     .on_key_down(self.listener([close](LearnPanel& panel, const ui::KeyDownEvent& event,
                                                        ui::EventContext& e, ui::Context<LearnPanel>& panel_cx) {
                       // Other keys return before `stop_propagation`, so they still travel on to
                       // handlers further out. An activation key is consumed here.
                       if (!ui::is_activation_key(event.keystroke)) return;
                       e.stop_propagation();
                       close(panel, panel_cx);
                     }))
                     .child(ui::svg(ui::IconId("chevron-left").path()).size(16))
                     .child(std::string(texts.all_guides));
  // The ring needs both the focus and the window's visible-focus state, so holding the focus is
  // not enough to draw it.
  if (cx.is_focused(focus) && ui::focus_visible(cx.window())) {
    back = std::move(back).shadow({{colors.focus_ring, {0, 0}, 0, 2}, {colors.focus_halo, {0, 0}, 0, 4}});
  }
  // The shown number counts from 1: index 0 of 5 guides fills in 1 and 5.
  const std::string counter =
      ui::fill_placeholders(texts.guide_counter, {{"n", std::to_string(index + 1)}, {"all", std::to_string(count)}});
  return ui::div()
      .flex_row()
      .items_center()
      .justify_between()
      .child(std::move(back))
      .child(styled(ui::div().id("learn-counter"), ui::TextRole::CAPTION, colors.muted).child(counter));
}

// The texts above the body, with the larger title role on the wide panel. The meta row leaves out
// its read mark, since `open_guide` has already marked the guide read by the time it shows.
ui::Div title_block(const Guide& guide, bool wide, const LearnColors& colors) {
  return ui::div()
      .flex_col()
      .gap(8)
      .child(styled(ui::div(), ui::TextRole::CAPTION_STRONG, colors.muted).child(group_title(guide)))
      .child(styled(ui::div().id("learn-title"), wide ? ui::TextRole::DISPLAY : ui::TextRole::TITLE, colors.text)
                 .child(guide.title))
      .child(styled(ui::div(), ui::TextRole::LEAD, colors.muted).child(guide.summary))
      .child(meta_row(guide, false, colors).mt(4));
}

// Collects what stands beside or above the body: an illustration or picture, then the button that
// runs the guide's `show_me`. The result is empty when the guide has none of these, and the caller
// then adds no child at all.
std::optional<ui::Div> media_block(const Guide& guide, LearnPanel& panel, ui::ViewContext& cx,
                                   const LearnColors& colors) {
  std::optional<ui::AnyElement> illustration;
  // The same check as in `LearnPanel::guides`: the global may be absent or hold no host, and both
  // must be ruled out before the host is used.
  if (cx.app().has_global<AppHostGlobal>() && cx.app().global<AppHostGlobal>().host) {
    illustration = cx.app().global<AppHostGlobal>().host->home_content().guide_extra_element(guide.id, cx);
  }
  // Looked up even when an illustration will take its place, so the first draw of a guide decodes
  // its picture either way and later draws use the panel's cache.
  const std::optional<ui::Image>& picture = panel.guide_picture(guide);
  // Returning an empty column instead would cost the article an extra gap around nothing.
  if (!illustration && !picture && !guide.show_me) return std::nullopt;

  ui::Div media = ui::div().flex_col().gap(16);
  // The host's own illustration wins over the stored picture; the two are not shown together.
  if (illustration) {
    media = std::move(media).child(std::move(*illustration));
  } else if (picture) {
    media = std::move(media).child(picture_box("learn-picture", picture, std::nullopt, 12, colors).shadow(card_shadows(colors.dark)));
  }
  if (guide.show_me) {
    const auto& texts = l10n::texts<l10n::StartTexts>();
    // The click handler captures copies of the runner and the guide's values. It runs after this
    // render has ended, when the vector of guides built for the render is gone, so a reference to
    // `guide` would dangle.
    ui::components::button::Button show_me =
        ui::components::button::Button("learn-show-me", std::string(texts.show_me))
            .with_icon("play")
            .with_size(ui::components::button::ButtonSize::Medium)
            .with_variant(ui::components::button::ButtonVariant::Primary)
            .with_full_width(true)
            .with_on_click([run = panel.show_me, values = *guide.show_me](ui::ViewContext& ev) {
              // An empty `std::function` throws when called, so a panel made without a runner
              // shows the button but does nothing on a click.
              if (run) run(values, ev.app());
            });
    media = std::move(media).child(
        ui::div()
            .flex_col()
            .gap(6)
            .child(std::move(show_me).into_any_element())
            .child(styled(ui::div(), ui::TextRole::CAPTION, colors.muted).child(std::string(texts.show_me_hint))));
  }
  return media;
}

// One numbered step. The badge is 22 square with a radius of 11, which makes it a circle, and it
// may not shrink, so long text cannot squeeze it. The text takes the remaining width, and
// `min_w(0)` lets it go below its natural width and wrap.
ui::Div step_row(std::size_t number, std::string_view text, const LearnPanel& panel, const LearnColors& colors) {
  return ui::div()
      .flex_row()
      .items_start()
      .gap(12)
      .child(styled(ui::div()
                        .size(22)
                        .rounded(11)
                        .mt(1)
                        .flex_shrink_0()
                        .flex()
                        .items_center()
                        .justify_center()
                        .bg(colors.subtle_fill),
                    ui::TextRole::CAPTION_STRONG, colors.text)
                 .child(std::to_string(number)))
      .child(styled(ui::div().flex_1().min_w(0), ui::TextRole::LEAD, colors.text)
                 .line_height(22)
                 .child(guide_text(text, panel, colors)));
}

// Draws the blocks in their stored order, picking the look by the type each one holds. A block
// type without a branch here would be left out without notice, so a new type needs its own branch.
ui::Div guide_body(const Guide& guide, const LearnPanel& panel, const LearnColors& colors) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  ui::Div body = ui::div().id("learn-body").flex_col().w_full().gap(16);
  for (const GuideBlock& block : guide.blocks) {
    if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
      body = std::move(body).child(
          styled(ui::div(), ui::TextRole::LEAD, colors.text).line_height(22).child(guide_text(paragraph->text, panel, colors)));
    } else if (const auto* steps = std::get_if<Steps>(&block)) {
      ui::Div list = ui::div().flex_col().gap(12);
      // Numbers start again at 1 in each `Steps` block: blocks of three and two items show 1, 2, 3
      // and then 1, 2.
      for (std::size_t i = 0; i < steps->texts.size(); ++i) list = std::move(list).child(step_row(i + 1, steps->texts[i], panel, colors));
      body = std::move(body).child(std::move(list));
    } else if (const auto* note = std::get_if<Note>(&block)) {
      // The icon keeps its size while the text column beside it shrinks and wraps. The title is a
      // fixed text from the lookup; the note's own text goes through the same markup as
      // paragraphs.
      body = std::move(body).child(
          ui::div()
              .flex_row()
              .items_start()
              .gap(10)
              .py(12)
              .px(14)
              .rounded(8)
              .bg(colors.note_fill)
              .child(ui::div().mt(2).flex_shrink_0().text_color(colors.accent).child(
                  ui::svg(ui::IconId("lightbulb").path()).size(16)))
              .child(ui::div()
                         .flex_col()
                         .flex_1()
                         .min_w(0)
                         .gap(2)
                         .child(styled(ui::div(), ui::TextRole::STRONG, colors.text).child(std::string(texts.good_to_know)))
                         .child(styled(ui::div(), ui::TextRole::BODY, colors.text).line_height(20).child(
                             guide_text(note->text, panel, colors)))));
    } else if (const auto* heading = std::get_if<Heading>(&block)) {
      // Headings keep the expanded text and drop its spans, so labels and keys in them are
      // replaced but get no weight or fill of their own.
      body = std::move(body).child(styled(ui::div().mt(8), ui::TextRole::HEADING, colors.text)
                                       .child(expand_guide_markup(heading->text, panel.app_name).text));
    }
  }
  return body;
}

// A card linking to the guide before or after the open one. The two directions differ in id, in
// the chevron's side and in alignment, with the next card set to the right.
ui::AnyElement neighbour_card(const Guide* neighbour, bool next, ui::Context<LearnPanel>& self, ui::ViewContext& cx,
                              const LearnColors& colors) {
  // An empty cell still holds its place in the grid, so on the first guide the next card stays in
  // the right-hand column.
  if (!neighbour) return ui::div().into_any_element();
  const auto& texts = l10n::texts<l10n::StartTexts>();
  ui::Div label = styled(ui::div().flex_row().items_center().gap(4), ui::TextRole::CAPTION, colors.muted);
  if (next) {
    label = std::move(label).child(std::string(texts.next)).child(ui::svg(ui::IconId("chevron-right").path()).size(14));
  } else {
    label = std::move(label).child(ui::svg(ui::IconId("chevron-left").path()).size(14)).child(std::string(texts.previous));
  }
  // The same string serves as the element's id and as the focus key passed to `guide_link`, so the
  // two cards also have separate handles from each other.
  const std::string id = next ? "learn-next" : "learn-previous";
  ui::Div card = ui::div()
                     .id(id)
                     .flex_col()
                     .gap(2)
                     .py(10)
                     .px(14)
                     .rounded(12)
                     .border(1)
                     .border_color(colors.border)
                     .hover([c = colors.hover_fill](ui::StyleRefinement s) { return std::move(s).bg(c); })
                     .child(std::move(label))
                     .child(styled(ui::div(), ui::TextRole::STRONG, colors.text)
                                .when(next, [](ui::Div d) { return std::move(d).text_align(ui::TextAlign::Right); })
                                .child(neighbour->title));
  if (next) card = std::move(card).items_end();
  // The card keeps a focus handle of its own: the navigation beside it links the same guide, and
  // two elements on one handle would trap the Tab key between them.
  return guide_link(std::move(card), *neighbour, self, cx, id).into_any_element();
}

// Neighbours go by place in the whole reading order, not within the group, so the last guide of
// one group leads to the first of the next.
ui::Div neighbour_links(std::span<const Guide> guides, std::size_t index, float width, ui::Context<LearnPanel>& self,
                        ui::ViewContext& cx, const LearnColors& colors) {
  const Guide* previous = index > 0 ? &guides[index - 1] : nullptr;
  // Written as `index + 1 < size` because `size - 1` would wrap around for an empty span.
  const Guide* next = index + 1 < guides.size() ? &guides[index + 1] : nullptr;
  std::vector<ui::AnyElement> cells;
  cells.push_back(neighbour_card(previous, false, self, cx, colors));
  cells.push_back(neighbour_card(next, true, self, cx, colors));
  // This goes by the panel's width, not the column the cards sit in. A panel whose width was never
  // set holds the largest float and so gets two columns.
  return card_grid(std::move(cells), width >= kNeighboursInRowFrom ? 2 : 1, 12)
      .id("learn-neighbours")
      .mt(32)
      .border_t(1)
      .border_color(colors.border)
      .pt(20);
}

// Lists the guides that share the open guide's group, in reading order, each with its read state
// and a link. The open guide is among them.
ui::Div group_navigation(std::span<const Guide> guides, const Guide& open, ui::Context<LearnPanel>& self,
                         ui::ViewContext& cx, const LearnColors& colors) {
  ui::Div rows = ui::div().flex_col().gap(2);
  for (const Guide& guide : guides) {
    // Compares the optionals themselves, so two guides without a group count as the same group and
    // an ungrouped guide lists the other ungrouped ones.
    if (guide.group != open.group) continue;
    const bool read = learned_guides(cx.app()).contains(guide.id);
    ui::Div row = styled(ui::div(), ui::TextRole::BODY, colors.text)
                      .id("aside-" + guide.id)
                      .flex_row()
                      .items_center()
                      .gap(8)
                      .py(6)
                      .px(8)
                      .rounded(6)
                      .child(ui::div().flex_shrink_0().text_color(read ? colors.success : colors.faint).child(
                          ui::svg(read ? ui::IconId("circle-check").path() : ui::IconId("circle").path()).size(14)))
                      .child(ui::div().flex_1().min_w(0).child(guide.title));
    // The open guide's row is raised with a fill and shadow and takes no hover fill, which would
    // otherwise replace its card colour. It remains a link like the others.
    if (guide.id == open.id) {
      row = std::move(row).bg(colors.card).shadow(card_shadows(colors.dark));
    } else {
      row = std::move(row).hover([c = colors.hover_fill](ui::StyleRefinement s) { return std::move(s).bg(c); });
    }
    // No focus key is given, so the row uses the default handle made from the guide's id.
    rows = std::move(rows).child(guide_link(std::move(row), guide, self, cx));
  }
  return ui::div()
      .id("learn-group")
      .flex_col()
      .gap(6)
      .child(styled(ui::div().px(8), ui::TextRole::CAPTION_STRONG, colors.text).child(group_title(open)))
      .child(std::move(rows));
}

}  // namespace

// Arranges the same pieces in one of three ways: a single scrolling column on the compact panel, a
// stacked article on a narrow wide panel, and two columns from 760. The group navigation appears
// in the wide forms alone.
ui::AnyElement render_guide_reader(LearnPanel& panel, std::span<const Guide> guides, std::size_t index,
                                   ui::ViewContext& cx, ui::Context<LearnPanel>& self) {
  const LearnColors colors = learn_colors(cx);
  // There is no bounds check here: `index` must be below `guides.size()`, as `shown_guide` ensures
  // when it is given the same guides.
  const Guide& guide = guides[index];
  std::optional<ui::Div> media = media_block(guide, panel, cx, colors);
  // Moves the media out of the optional without clearing it, so it may run once per render. Each
  // of the three layouts below calls it a single time and then returns.
  auto with_media = [&media](ui::Div column) {
    if (media) return std::move(column).child(std::move(*media));
    return column;
  };

  if (!panel.wide) {
    // The column inside the scroll area keeps its children's heights; the area scrolls it.
    ui::Div column = ui::div()
                         .flex_col()
                         .w_full()
                         .gap(16)
                         .child(top_row(index, guides.size(), self, cx, colors))
                         .child(title_block(guide, false, colors));
    column = with_media(std::move(column))
                 .child(guide_body(guide, panel, colors))
                 .child(neighbour_links(guides, index, panel.width, self, cx, colors));
    // The scroll area uses the panel's shared offset, which `open_guide` sets to 0, so following a
    // link to another guide starts at its top.
    return panel_scroll("learn-article", panel, cx).size_full().child(std::move(column)).into_any_element();
  }
  // With no side column, the media moves between the title and the body, and the group navigation
  // follows the body. No scroll area is added here or in the layout below.
  if (panel.width < kSideBySideFrom) {
    ui::Div article = ui::div()
                          .id("learn-article")
                          .flex_col()
                          .w_full()
                          .gap(20)
                          .child(top_row(index, guides.size(), self, cx, colors))
                          .child(title_block(guide, true, colors));
    return with_media(std::move(article))
        .child(guide_body(guide, panel, colors))
        .child(group_navigation(guides, guide, self, cx, colors))
        .child(neighbour_links(guides, index, panel.width, self, cx, colors))
        .into_any_element();
  }
  // The main column takes the width left by the side, up to 640 so that lines stay readable. At a
  // panel width of 760 it gets 760 - 264 - 40 = 456. `min_w(0)` lets it shrink that far whatever
  // its content.
  ui::Div main = ui::div()
                     .id("learn-main")
                     .flex_col()
                     .flex_grow(1)
                     .flex_shrink(1)
                     .min_w(0)
                     .max_w(640)
                     .gap(24)
                     .child(title_block(guide, true, colors))
                     .child(guide_body(guide, panel, colors))
                     .child(neighbour_links(guides, index, panel.width, self, cx, colors));
  // The side column keeps its 264 at any panel width, and the main column absorbs the change.
  // Without media it starts directly with the group navigation.
  ui::Div side = with_media(ui::div().id("learn-side").flex_col().w(264).flex_shrink_0().gap(20))
                     .child(group_navigation(guides, guide, self, cx, colors));
  // The top row spans both columns, and `items_start` lets each column keep its own height instead
  // of stretching to the taller one.
  return ui::div()
      .id("learn-article")
      .flex_col()
      .w_full()
      .gap(20)
      .child(top_row(index, guides.size(), self, cx, colors))
      .child(ui::div().flex_row().items_start().gap(40).child(std::move(main)).child(std::move(side)))
      .into_any_element();
}

}  // namespace shell::learn
