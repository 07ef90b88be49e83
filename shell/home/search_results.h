#pragma once

// The start screen's search: the tasks, then the presets and templates, then the recent
// documents that match the query, each group ranked, drawn as one list of rows.

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "shell/app_host.h"
#include "shell/home/search.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::home::view {

// The entries that match, scored on the title and on the subtitle with the keywords.
std::vector<SearchHit> search_start_entries(std::string_view query, std::span<const HomeEntry> entries,
                                            SearchHitKind kind);

// The three groups in their order, each sorted; `templates` are the presets, then the templates.
std::vector<SearchHit> collect_start_hits(std::string_view query, std::span<const HomeEntry> tasks,
                                          std::span<const HomeEntry> templates,
                                          std::span<const std::filesystem::path> recent);

// The rows "hit-{n}" under their group headings, or the empty state "search-none".
ui::AnyElement render_search_results(const std::vector<SearchHit>& hits, std::span<const HomeEntry> tasks,
                                     std::span<const HomeEntry> templates, ui::ViewContext& cx);

}  // namespace shell::home::view
