/*
 * Scores start-screen entries against a query, joins the ranked groups into one flat vector, and
 * turns that vector into rows that run an action when activated. A hit built from an entry carries
 * its kind and its position in the source list, not the entry itself, so rendering looks the entry
 * up again for the icon and the action. That ties the two halves together: collecting and
 * rendering must be given the same task and template lists. Headings are not stored either; they
 * follow from a change of kind between neighbouring hits.
 */
#include "shell/home/search_results.h"

#include <string>
#include <utility>

#include "shell/home/home_content.h"
#include "shell/home/start_sections.h"
#include "texts/lookup.h"
#include "widgets/appearance.h"
#include "widgets/empty_state.h"
#include "widgets/text_role.h"

namespace shell::home::view {
namespace {

std::string group_heading(SearchHitKind kind) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  switch (kind) {
    case SearchHitKind::Task: return std::string(texts.tasks_heading);
    case SearchHitKind::New: return std::string(texts.nav_templates);
    case SearchHitKind::Recent: return std::string(texts.your_files);
  }
  // Reached only for a value outside the three enumerators.
  return {};
}

// `n` is the row's position in the whole result list, so element ids stay distinct across groups;
// `hit.index` would repeat, since each group counts from 0.
ui::AnyElement hit_row(std::size_t n, const SearchHit& hit, std::string icon, ui::ActivateFn activate,
                       ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::Div row =
      button_row(ui::ElementId("hit", static_cast<std::int64_t>(n)), hit.title, 44)
          .hover([c = palette.hover_background](ui::StyleRefinement s) { return std::move(s).bg(c); })
          .child(ui::div().flex_shrink_0().text_color(palette.secondary_text).child(ui::svg(std::move(icon)).size(16)))
          .child(ui::div()
                     .flex_col()
                     .flex_1()
                     .min_w(0)
                     .child(ui::apply_text_role(ui::div().text_color(palette.text), ui::TextRole::STRONG).child(hit.title))
                     .child(one_line(ui::TextRole::CAPTION, palette.secondary_text).child(hit.subtitle)));
  return clickable(std::move(row), "hit-" + std::to_string(n), std::move(activate), cx).into_any_element();
}

}  // namespace

std::vector<SearchHit> search_start_entries(std::string_view query, std::span<const HomeEntry> entries,
                                            SearchHitKind kind) {
  std::vector<SearchHit> hits;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const HomeEntry& entry = entries[i];
    // The space between subtitle and keywords keeps a query word from matching across the end of
    // one and the start of the other.
    if (const auto score = search_score(query, entry.title, entry.subtitle + " " + entry.keywords)) {
      hits.push_back({kind, i, *score, entry.title, entry.subtitle, std::nullopt});
    }
  }
  return hits;
}

std::vector<SearchHit> collect_start_hits(std::string_view query, std::span<const HomeEntry> tasks,
                                          std::span<const HomeEntry> templates,
                                          std::span<const std::filesystem::path> recent) {
  std::vector<SearchHit> all;
  // Elements of an initializer list are const, so each group is taken by value before it is sorted
  // and its hits are moved out. Sorting within the group, not over `all`, keeps hits of one kind
  // adjacent whatever their scores.
  for (std::vector<SearchHit> group : {search_start_entries(query, tasks, SearchHitKind::Task),
                                       search_start_entries(query, templates, SearchHitKind::New),
                                       search_recent_documents(query, recent)}) {
    sort_hits(group);
    std::ranges::move(group, std::back_inserter(all));
  }
  return all;
}

ui::AnyElement render_search_results(const std::vector<SearchHit>& hits, std::span<const HomeEntry> tasks,
                                     std::span<const HomeEntry> templates, ui::ViewContext& cx) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  if (hits.empty()) {
    return ui::div()
        .mt(24)
        .child(ui::components::empty::EmptyState{.id = "search-none",
                                                 .title = std::string(texts.nothing_found),
                                                 .message = std::string(texts.nothing_found_hint),
                                                 .action = std::nullopt,
                                                 .icon = "search"})
        .into_any_element();
  }
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::Div list = ui::div().id("search-results").flex_col().mt(24).gap(2);
  for (std::size_t n = 0; n < hits.size(); ++n) {
    const SearchHit& hit = hits[n];
    // Hits of the kinds Task, Task, Recent get headings before rows 0 and 2, and none for New.
    if (n == 0 || hits[n - 1].kind != hit.kind) {
      list = std::move(list).child(ui::apply_text_role(ui::div().pt(14).pb(6).px(8).text_color(palette.secondary_text),
                                                       ui::TextRole::CAPTION_STRONG)
                                       .child(group_heading(hit.kind)));
    }
    // A Recent hit needs its path set, as it is dereferenced here. The action owns a copy of it,
    // so it does not depend on `hits` staying alive.
    if (hit.kind == SearchHitKind::Recent) {
      list = std::move(list).child(hit_row(n, hit, "icons/file-text.svg",
                                           [path = *hit.path](ui::ViewContext& c) { open_document_paths({path}, c.app()); },
                                           cx));
      continue;
    }
    // `index` must still fit the list of its kind; for New it counts through the presets and on
    // into the templates.
    const HomeEntry& entry = hit.kind == SearchHitKind::Task ? tasks[hit.index] : templates[hit.index];
    list = std::move(list).child(hit_row(n, hit, entry.icon, entry_action(entry.action), cx));
  }
  return std::move(list).into_any_element();
}

}  // namespace shell::home::view
