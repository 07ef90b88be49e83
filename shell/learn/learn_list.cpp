// The learn panel's list: the search field of the compact panel, then the search's hits or the
// guides under their section headings, or the empty state.

#include <string>
#include <utility>
#include <vector>

#include "base/fill_placeholders.h"
#include "base/utf8_chars.h"
#include "shell/home/search.h"
#include "shell/learn/learn_cards.h"
#include "shell/learn/learn_views.h"
#include "shell/learn/learned_guides.h"
#include "shell/search_field.h"
#include "texts/lookup.h"
#include "ui/kit/scroll.h"
#include "widgets/empty_state.h"

namespace shell::learn {
namespace {

// `justify_between` puts the spare width between the title and `trailing`, so the trailing element
// sits at the right edge. `first` drops the 28 top margin, which exists to separate a section from
// the one above it.
ui::Div section_heading(std::string title, std::optional<ui::AnyElement> trailing, bool first,
                        const LearnColors& colors) {
  ui::Div heading = ui::div()
                        .flex_row()
                        .items_center()
                        .justify_between()
                        .gap(12)
                        .mb(12)
                        .child(styled(ui::div(), ui::TextRole::HEADING, colors.text).child(std::move(title)));
  if (!first) heading = std::move(heading).mt(28);
  if (trailing) heading = std::move(heading).child(std::move(*trailing));
  return heading;
}

// Stands in for the list in two cases: there are no guides at all, or the query has no hits.
ui::AnyElement empty_list() {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  return ui::components::empty::EmptyState{.id = "learn-empty",
                                           .title = std::string(texts.no_guide_matches),
                                           .message = std::string(texts.no_guide_matches_hint),
                                           .action = std::nullopt,
                                           .icon = "book-open"}
      .into_any_element();
}

// Builds the unfiltered list: ungrouped guides under the start heading with a progress count, then
// one section per group. A part without guides adds neither a heading nor a grid, so `first` stays
// true until a section has really been added.
ui::Div sections(LearnPanel& panel, std::span<const Guide> guides, ui::ViewContext& cx,
                 ui::Context<LearnPanel>& self) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const LearnColors colors = learn_colors(cx);
  const CardLayout layout = card_layout(panel.width, panel.wide);
  ui::Div content = ui::div().flex_col().w_full();
  bool first = true;

  // The pointers refer into `guides`, so they hold only as long as the storage behind that span.
  std::vector<const Guide*> ungrouped;
  for (const Guide& guide : guides) {
    if (!guide.group) ungrouped.push_back(&guide);
  }
  if (!ungrouped.empty()) {
    std::size_t done = 0;
    // Progress covers the ungrouped guides alone. With four of them and three read, `done` is 3
    // and `all` is 4, whatever has been read in the groups.
    for (const Guide* guide : ungrouped) done += learned_guides(cx.app()).contains(guide->id) ? 1 : 0;
    const std::string progress =
        ui::fill_placeholders(texts.guides_read, {{"done", std::to_string(done)}, {"all", std::to_string(ungrouped.size())}});
    // The column count also picks the look: at one column the guides become compact cards, above
    // that they become tiles numbered from 1.
    const int tiles = tile_columns(panel.width, panel.wide, ungrouped.size());
    std::vector<ui::AnyElement> cells;
    for (std::size_t i = 0; i < ungrouped.size(); ++i) {
      cells.push_back(tiles == 1 ? guide_card(*ungrouped[i], true, panel, self, cx).into_any_element()
                                 : numbered_tile(*ungrouped[i], i + 1, panel, self, cx).into_any_element());
    }
    content = std::move(content)
                  .child(section_heading(std::string(texts.start_here),
                                         styled(ui::div().id("learn-progress"), ui::TextRole::CAPTION, colors.muted)
                                             .child(progress)
                                             .into_any_element(),
                                         true, colors))
                  .child(card_grid(std::move(cells), tiles, 16));
    first = false;
  }

  std::vector<std::string> groups;
  // Names are collected in order of first appearance, so guides in groups B, A, B give B, A. The
  // search through `groups` is what keeps a repeated name from making a second section.
  for (const Guide& guide : guides) {
    if (guide.group && std::ranges::find(groups, *guide.group) == groups.end()) groups.push_back(*guide.group);
  }
  for (const std::string& group : groups) {
    std::vector<ui::AnyElement> cells;
    for (const Guide& guide : guides) {
      // A guide without a group compares unequal to any name, so the ones placed above do not
      // appear again here.
      if (guide.group == group) cells.push_back(guide_card(guide, layout.compact, panel, self, cx).into_any_element());
    }
    content = std::move(content)
                  .child(section_heading(group, std::nullopt, first, colors))
                  .child(card_grid(std::move(cells), layout.columns, 12));
    first = false;
  }
  return content;
}

}  // namespace

// The list and the reader both build their scroll area here, under different ids but on the same
// `panel.scroll` entity, so an offset left by one carries over to the other unless it is reset.
ui::Div panel_scroll(const ui::ElementId& id, LearnPanel& panel, ui::ViewContext& cx) {
  return ui::kit::vertical_scroll(id, panel.scroll, cx);
}

ui::AnyElement render_guide_list(LearnPanel& panel, std::span<const Guide> guides, ui::ViewContext& cx,
                                 ui::Context<LearnPanel>& self) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const std::string& typed = panel.search.read(cx.app()).text();
  // The trimmed text decides between sections and hits, so a field holding nothing but blanks
  // still shows the sections.
  const std::string_view query = base::trim_white_space(typed);

  ui::AnyElement body = ui::div().into_any_element();
  if (guides.empty()) {
    body = empty_list();
  } else if (query.empty()) {
    body = sections(panel, guides, cx, self).into_any_element();
  } else {
    const std::vector<home::GuideHit> hits = home::search_guides(query, guides, panel.app_name);
    if (hits.empty()) {
      body = empty_list();
    } else {
      const CardLayout layout = card_layout(panel.width, panel.wide);
      std::vector<ui::AnyElement> cells;
      for (const home::GuideHit& hit : hits) {
        // `hit.index` is a place in the span given to the search, so the lookup must use that same
        // span in the same order.
        cells.push_back(guide_card(guides[hit.index], layout.compact, panel, self, cx).into_any_element());
      }
      body = card_grid(std::move(cells), layout.columns, 12).into_any_element();
    }
  }
  // The wide panel gets the bare body, without a search field or scroll area. The query still
  // applies to it, because the body was chosen above from `panel.search`.
  if (panel.wide) return ui::div().id("learn-content").flex_col().w_full().child(std::move(body)).into_any_element();

  // The field is told about the raw text, not the trimmed query: after one typed blank the body
  // shows the sections while this flag is already false.
  ui::AnyElement field = shell_search_field("learn-search", panel.search, std::string(texts.search_guides),
                                            typed.empty(), std::nullopt, cx);
  return panel_scroll("learn-list", panel, cx)
      .size_full()
      .child(ui::div().flex_col().w_full().child(ui::div().mb(16).child(std::move(field))).child(std::move(body)))
      .into_any_element();
}

}  // namespace shell::learn
