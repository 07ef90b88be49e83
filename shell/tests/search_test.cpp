/*
 * Checks the text search from the bottom up: how text is folded, how a query is scored against a
 * title and a secondary text, and which hits come out of recent documents and guides. Hits carry
 * an index into the list that was searched, so a caller needs that same list to find the item
 * again. The scores in the table below turn up again in the hits for recent documents, and sorting
 * puts the highest score first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/home/search.h"
#include "texts/language.h"

namespace shell::home {
namespace {

namespace fs = std::filesystem;

// Folding takes off marks but does not spell letters out: ø becomes o, while æ, ß, ð and þ stay
// single letters. Both Romanian forms are covered, the comma below in Ș and the cedilla in Ţ.
TEST(Search, FoldingLowersAndDropsTheAccentsOfTheLanguages) {
  struct Row {
    const char* text;
    const char* folded;
  };
  for (const Row row : {Row{"Résumé", "resume"}, Row{"RÉSUMÉ", "resume"}, Row{"Șterge", "sterge"},
                        Row{"Žena ŁÓDŹ Přeháňka", "zena lodz prehanka"}, Row{"Ærø Straße ðþ", "æro straße ðþ"},
                        Row{"ÅNGSTRÖM Ţară Ťava ůžasné", "angstrom tara tava uzasne"}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(fold_for_search(row.text), row.folded);
  }
}

// A blank query gives no score at all, even when the blank is the wide space U+3000. Otherwise the
// start of the title gives 5, the start of a later word 3, a place inside a word 2 and the
// secondary text 1. Each word of the query has to be found somewhere: "noise fan" takes one word
// from each text and gets 4, "noise cough" gets nothing because cough is in neither.
TEST(Search, ScoresWordStartsInsideWordsAndTheSecondaryText) {
  struct Row {
    const char* query;
    const char* primary;
    const char* secondary;
    std::optional<std::uint32_t> score;
  };
  const std::vector<Row> rows = {
      {"", "Export", "", std::nullopt},
      {" \t\u3000 ", "Export", "", std::nullopt},
      {"resume", "Résumé", "", 5},
      {"resume", "Old RÉSUMÉ", "", 3},
      {"sterg", "Șterge fișierul", "", 5},
      {"z", "Žena", "", 5},
      {"z", "Mrs Žena", "", 3},
      {"export", "Export MP3 file", "", 5},
      {"mp3", "Export MP3 file", "", 3},
      {"noise fan", "Reduce noise", "teach fan hiss", 4},
      {"noise cough", "Reduce noise", "teach fan hiss", std::nullopt},
      {"fan", "Reduce noise", "teach fan hiss", 1},
      {"ice", "Voice", "", 2},
      {"voice over", "Voiceover", "", 5},
      {"  Voice  ", "Voiceover", "", 5},
      {"mp3.", "Export MP3. file", "", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.query) + " in " + row.primary);
    EXPECT_EQ(search_score(row.query, row.primary, row.secondary), row.score);
  }
}

TEST(Search, RecentDocumentsByNameThenFolder) {
  const std::vector<fs::path> paths = {"/music/Interview.wav", "/interview/notes.flac", "/music/bad\xff.wav", "/"};
  const std::vector<SearchHit> hits = search_recent_documents("interview", paths);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], (SearchHit{SearchHitKind::Recent, 0, 5, "Interview.wav", "/music", paths[0]}));
  EXPECT_EQ(hits[1], (SearchHit{SearchHitKind::Recent, 1, 1, "notes.flac", "/interview", paths[1]}));
  // The byte 0xff is not valid UTF-8. The title carries U+FFFD in its place, and a query with that
  // character finds it.
  const std::vector<SearchHit> bad = search_recent_documents("bad\uFFFD", paths);
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].title, "bad\uFFFD.wav");
  // The last path is the root, which has no file name; it gives no hit.
  EXPECT_TRUE(search_recent_documents("music", std::span(paths).last(1)).empty());
}

TEST(Search, SortingIsByScoreAndStable) {
  std::vector<SearchHit> hits;
  for (const auto& [index, score] : {std::pair{0, 3}, std::pair{1, 5}, std::pair{2, 3}, std::pair{3, 9}}) {
    hits.push_back({.kind = SearchHitKind::Task, .index = std::size_t(index), .score = std::uint32_t(score),
                    .title = {}, .subtitle = {}, .path = std::nullopt});
  }
  // Items 0 and 2 both score 3 and must keep the order they came in, hence 3, 1, 0, 2.
  sort_hits(hits);
  std::vector<std::size_t> order;
  for (const SearchHit& hit : hits) order.push_back(hit.index);
  EXPECT_EQ(order, (std::vector<std::size_t>{3, 1, 0, 2}));
}

TEST(Search, GuidesByTitleThenSummaryKeywordsAndBody) {
  // The queries and ids below expect the English guide texts, so the language is set before the
  // guides are built.
  l10n::ui_language.store(0);
  const std::vector<learn::Guide> guides = learn::built_in_guides();
  auto ids_of = [&](std::string_view query) {
    std::vector<std::string> ids;
    for (const GuideHit& hit : search_guides(query, guides, "Orvandel")) ids.push_back(guides[hit.index].id);
    return ids;
  };
  // "noise" starts a word of one title and stands in the texts of others.
  const std::vector<std::string> noise = ids_of("noise");
  // Stops here on an empty list, since front() below needs an element.
  ASSERT_FALSE(noise.empty());
  EXPECT_EQ(noise.front(), "noise");
  EXPECT_EQ(ids_of("metronome"), std::vector<std::string>{"record"});
  // Body texts count once their markup is expanded: "[Lower music under speech]" is plain text.
  EXPECT_EQ(ids_of("lower music under"), std::vector<std::string>{"session"});
  EXPECT_EQ(ids_of("orvandel keeps your work"), std::vector<std::string>{"open"});
  EXPECT_TRUE(ids_of("zzzz").empty());
}

}  // namespace
}  // namespace shell::home
