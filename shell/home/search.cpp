/*
 * Scores documents and guides against a typed query, ignoring case and the accents in a table.
 * Both searches go through search_score, which folds the query and the texts the same way and
 * needs a match for each word of the query. Recent hits come back in the order of the paths, for
 * sort_hits to rank, while guide hits are already sorted. A hit carries its index in the span
 * searched, so it fits only that span in that order.
 */
#include "shell/home/search.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"
#include "shell/learn/guide_markup.h"
#include "ui/text_case.h"

namespace shell::home {

namespace {

// Each accented letter and its base letter.
constexpr auto kFolds = std::to_array<std::pair<char32_t, char>>({
    {U'à', 'a'}, {U'á', 'a'}, {U'â', 'a'}, {U'ã', 'a'}, {U'ä', 'a'}, {U'å', 'a'}, {U'ă', 'a'}, {U'ą', 'a'},
    {U'ç', 'c'}, {U'ć', 'c'}, {U'č', 'c'}, {U'ď', 'd'}, {U'è', 'e'}, {U'é', 'e'}, {U'ê', 'e'}, {U'ë', 'e'},
    {U'ę', 'e'}, {U'ě', 'e'}, {U'ì', 'i'}, {U'í', 'i'}, {U'î', 'i'}, {U'ï', 'i'}, {U'ĺ', 'l'}, {U'ľ', 'l'},
    {U'ł', 'l'}, {U'ñ', 'n'}, {U'ń', 'n'}, {U'ň', 'n'}, {U'ò', 'o'}, {U'ó', 'o'}, {U'ô', 'o'}, {U'õ', 'o'},
    {U'ö', 'o'}, {U'ø', 'o'}, {U'ő', 'o'}, {U'ř', 'r'}, {U'ś', 's'}, {U'ş', 's'}, {U'š', 's'}, {U'ș', 's'},
    {U'ţ', 't'}, {U'ť', 't'}, {U'ț', 't'}, {U'ù', 'u'}, {U'ú', 'u'}, {U'û', 'u'}, {U'ü', 'u'}, {U'ů', 'u'},
    {U'ű', 'u'}, {U'ý', 'y'}, {U'ÿ', 'y'}, {U'ź', 'z'}, {U'ż', 'z'}, {U'ž', 'z'},
});

// The table holds lower-case letters only, so the text has to be lowered before the lookup.
std::optional<char> base_letter(char32_t c) {
  for (const auto& [accented, base] : kFolds) {
    if (accented == c) return base;
  }
  return std::nullopt;
}

// The runs of characters for which `inside` holds.
template <class Inside>
std::vector<std::string_view> runs(std::string_view text, Inside inside) {
  // The runs are views into `text`, which must outlive them; positions count bytes, not
  // characters.
  std::vector<std::string_view> found;
  std::size_t start = std::string_view::npos;
  std::size_t at = 0;
  base::for_each_char(text, [&](char32_t c, std::string_view bytes) {
    if (inside(c)) {
      if (start == std::string_view::npos) start = at;
    } else if (start != std::string_view::npos) {
      found.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    }
    at += bytes.size();
    return true;
  });
  // A run that reaches the end of the text meets no closing character, so it is added here.
  if (start != std::string_view::npos) found.push_back(text.substr(start));
  return found;
}

std::string path_text(const std::filesystem::path& path) { return base::utf8_lossy(path.native()); }

}  // namespace

std::string fold_for_search(std::string_view text) {
  // Plain ASCII, most of what is searched, has no accents and lowers byte by byte.
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string lower(text);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  const std::string lower = ui::to_lower(text);
  std::string folded;
  folded.reserve(lower.size());
  base::for_each_char(lower, [&](char32_t c, std::string_view bytes) {
    // ASCII skips the table. "Łódź" is lowered to "łódź" and becomes "lodz"; a letter the table
    // lacks, such as "ж", keeps its bytes.
    if (const std::optional<char> base = c < 0x80 ? std::nullopt : base_letter(c)) {
      folded += *base;
    } else {
      folded += bytes;
    }
    return true;
  });
  return folded;
}

// A word that starts a title word gives 3, one elsewhere in the title 2, one in the secondary text
// 1; a word found nowhere drops the entry. For the title "Dialogue with hum", "hum dia" scores 3 +
// 3 = 6, "logue" 2, and "dialogue" 3 + 2 = 5, as the title opens with the whole query.
std::optional<std::uint32_t> search_score(std::string_view query, std::string_view primary,
                                          std::string_view secondary) {
  const std::string folded_query = fold_for_search(query);
  const std::vector<std::string_view> words =
      runs(folded_query, [](char32_t c) { return !base::is_white_space(c); });
  // A blank query matches nothing rather than everything.
  if (words.empty()) return std::nullopt;
  const std::string title = fold_for_search(primary);
  const std::string rest = fold_for_search(secondary);
  // The title splits at everything not alphanumeric, the query only at white space. So "sci-fi"
  // starts no title word of "Sci-fi night" and counts 2 as a substring, then 2 more for opening
  // the title.
  const std::vector<std::string_view> title_words = runs(title, ui::is_alphanumeric);
  std::uint32_t score = 0;
  for (const std::string_view word : words) {
    if (std::ranges::any_of(title_words, [&](std::string_view t) { return t.starts_with(word); })) {
      score += 3;
    } else if (title.find(word) != std::string::npos) {
      score += 2;
    } else if (rest.find(word) != std::string::npos) {
      score += 1;
    } else {
      return std::nullopt;
    }
  }
  if (title.starts_with(fold_for_search(base::trim_white_space(query)))) score += 2;
  return score;
}

std::vector<SearchHit> search_recent_documents(std::string_view query, std::span<const std::filesystem::path> paths) {
  std::vector<SearchHit> hits;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::filesystem::path& path = paths[i];
    std::string name = path.has_filename() ? path_text(path.filename()) : std::string();
    std::string folder = path.has_parent_path() ? path_text(path.parent_path()) : std::string();
    if (const auto score = search_score(query, name, folder)) {
      // The texts are moved only after scoring, which reads them through views.
      hits.push_back({SearchHitKind::Recent, i, *score, std::move(name), std::move(folder), path});
    }
  }
  return hits;
}

std::vector<GuideHit> search_guides(std::string_view query, std::span<const learn::Guide> guides,
                                    std::string_view app_name) {
  std::vector<GuideHit> hits;
  for (std::size_t i = 0; i < guides.size(); ++i) {
    const learn::Guide& guide = guides[i];
    std::string secondary = guide.summary + " " + guide.keywords;
    for (const std::string_view text : learn::guide_texts(guide)) {
      secondary += ' ';
      secondary += learn::expand_guide_markup(text, app_name).text;
    }
    if (const auto score = search_score(query, guide.title, secondary)) hits.push_back({i, *score});
  }
  std::ranges::stable_sort(hits, std::ranges::greater{}, &GuideHit::score);
  return hits;
}

// The sort is stable, so among equal scores the order in which the hits were added decides.
void sort_hits(std::vector<SearchHit>& hits) { std::ranges::stable_sort(hits, std::ranges::greater{}, &SearchHit::score); }

}  // namespace shell::home
