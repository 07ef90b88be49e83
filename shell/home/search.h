#pragma once

// The matcher of the start screen's and the learn panel's search fields: case and the accents of
// the interface languages folded, every query word found somewhere, word starts in the name
// preferred.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/learn/guides.h"

namespace shell::home {

// Full lower-case mapping, then the accented letters of the interface languages to their base
// letter (æ, ß, ð and þ stay).
std::string fold_for_search(std::string_view text);

// Per query word 3 when a word of `primary` begins with it, else 2 when `primary` holds it, else 1
// when `secondary` does, else no match; 2 more when `primary` begins with the whole query. A query
// without words matches nothing.
std::optional<std::uint32_t> search_score(std::string_view query, std::string_view primary,
                                          std::string_view secondary);

enum class SearchHitKind : std::uint8_t { Task = 0, New = 1, Recent = 2 };

struct SearchHit {
  SearchHitKind kind = SearchHitKind::Task;
  std::size_t index = 0;  // in the list it came from
  std::uint32_t score = 0;
  std::string title;
  std::string subtitle;
  std::optional<std::filesystem::path> path;  // Recent hits only
  bool operator==(const SearchHit&) const = default;
};

// Matched by file name (invalid UTF-8 replaced), then by the parent folder.
std::vector<SearchHit> search_recent_documents(std::string_view query, std::span<const std::filesystem::path> paths);

struct GuideHit {
  std::size_t index = 0;
  std::uint32_t score = 0;
  bool operator==(const GuideHit&) const = default;
};

// Matched by title, then by the summary, the keywords and the plain text of every block, in
// sorted order. `app_name` expands the texts' "{app}".
std::vector<GuideHit> search_guides(std::string_view query, std::span<const learn::Guide> guides,
                                    std::string_view app_name);

// Highest score first; equal scores keep the list's order.
void sort_hits(std::vector<SearchHit>& hits);

}  // namespace shell::home
