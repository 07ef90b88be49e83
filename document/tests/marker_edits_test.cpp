/*
 * Checks the marker edits on both kinds of document, a sound file and a session. The parameterized
 * tests build a document from a marker list, call an edit that returns a new Document, and compare
 * the lists read back through markers_of; most also reread the input to show that the edit left it
 * alone. The tests without a parameter look at what the old and new documents share, and at the
 * naming function when it is given a plain list.
 */
#include "document/edits/marker_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

using namespace testing;
using session::Marker;

enum class Kind { File, Session };

// Also names the test instances, so each result must be unique and hold only letters, digits or
// underscores, as gtest requires.
const char* kind_name(Kind kind) { return kind == Kind::File ? "file" : "session"; }

// The two kinds store markers differently, a plain list for a file and a SharedList for a session,
// so the tests compare through markers_of.
Document with_markers(Kind kind, std::vector<Marker> markers) {
  if (kind == Kind::File) return file_document(ramp_audio(1, 1000), std::move(markers));
  session::Session session = session::Session::create(48000);
  session.markers = session::SharedList<Marker>(std::move(markers));
  return Document{session::Json::object(), std::nullopt, std::move(session)};
}

// In three() only "b" has a length and a note, so an edit that drops either one fails the
// comparison.
Marker named(std::string name, std::uint64_t start, std::uint64_t length = 0, std::string note = "") {
  return Marker{std::move(name), start, length, std::move(note)};
}

// Three markers in start order, the middle two at one start.
std::vector<Marker> three() { return {named("a", 100), named("b", 500, 20, "note"), named("c", 500)}; }

class MarkerEditsTest : public ::testing::TestWithParam<Kind> {};

TEST_P(MarkerEditsTest, AddingPlacesTheMarkerAfterEveryEqualOrEarlierStart) {
  const Document current = with_markers(GetParam(), three());
  const Document next = with_marker_added(current, named("new", 500, 7));
  // The new marker ties with "b" and "c" at 500 and lands behind both, at index 3.
  EXPECT_EQ(markers_of(next), (std::vector<Marker>{named("a", 100), named("b", 500, 20, "note"), named("c", 500),
                                                   named("new", 500, 7)}));
  EXPECT_EQ(markers_of(with_marker_added(current, named("first", 0))).front(), named("first", 0));
  // 499 lies between 100 and 500, so the marker goes to index 1.
  EXPECT_EQ(markers_of(with_marker_added(current, named("between", 499)))[1], named("between", 499));
  EXPECT_EQ(markers_of(current), three());  // the step it came from keeps its list
  EXPECT_EQ(markers_of(with_marker_added(with_markers(GetParam(), {}), named("only", 9))),
            std::vector<Marker>{named("only", 9)});
}

TEST_P(MarkerEditsTest, RenamingKeepsEverythingButTheName) {
  const Document current = with_markers(GetParam(), three());
  const std::vector<Marker> renamed = markers_of(with_marker_renamed(current, 1, "Chorus"));
  EXPECT_EQ(renamed, (std::vector<Marker>{named("a", 100), named("Chorus", 500, 20, "note"), named("c", 500)}));
  EXPECT_EQ(markers_of(current), three());
}

TEST_P(MarkerEditsTest, DeletingRemovesOnlyTheMarkerAtTheIndex) {
  const Document current = with_markers(GetParam(), three());
  // "b" and "c" both start at 500, so this fails if the deletion goes by start instead of index.
  EXPECT_EQ(markers_of(with_marker_deleted(current, 1)), (std::vector<Marker>{named("a", 100), named("c", 500)}));
  EXPECT_EQ(markers_of(with_marker_deleted(current, 2)),
            (std::vector<Marker>{named("a", 100), named("b", 500, 20, "note")}));
  EXPECT_EQ(markers_of(current), three());
}

TEST_P(MarkerEditsTest, MovingSetsTheStartAndKeepsTheIndexOfTheMarker) {
  const Document current = with_markers(GetParam(), three());
  // Past its neighbours: a drag still holds the same marker at the same index.
  EXPECT_EQ(markers_of(with_marker_moved(current, 0, 900)),
            (std::vector<Marker>{named("a", 900), named("b", 500, 20, "note"), named("c", 500)}));
  // Start 0 is before the 100 of "a", yet "b" stays at index 1: a move can leave the list out of
  // start order.
  EXPECT_EQ(markers_of(with_marker_moved(current, 1, 0)),
            (std::vector<Marker>{named("a", 100), named("b", 0, 20, "note"), named("c", 500)}));
  EXPECT_EQ(markers_of(current), three());
}

TEST_P(MarkerEditsTest, AnIndexPastTheEndGivesTheSameDocument) {
  const Document current = with_markers(GetParam(), three());
  // With three markers, 3 is the first index past the end.
  for (const Document& same :
       {with_marker_renamed(current, 3, "x"), with_marker_deleted(current, 3), with_marker_moved(current, 7, 1)}) {
    EXPECT_TRUE(Document::eq(same, current)) << kind_name(GetParam());
    EXPECT_EQ(markers_of(same), three());
  }
}

TEST_P(MarkerEditsTest, TheNextNameSkipsTakenNumbers) {
  // Number 2 is free, yet the answer is 4: gaps are not filled.
  EXPECT_EQ(next_marker_name(with_markers(GetParam(), {named("Marker 1", 0), named("Marker 3", 5)}), "Marker"),
            "Marker 4");
  EXPECT_EQ(next_marker_name(with_markers(GetParam(), {}), "Marker"), "Marker 1");
  EXPECT_EQ(marker_count(with_markers(GetParam(), three())), 3u);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, MarkerEditsTest, ::testing::Values(Kind::File, Kind::Session),
                         [](const auto& info) { return std::string(kind_name(info.param)); });

TEST(MarkerEditsFileTest, AMarkerEditSharesTheSamplesAndACopiedListIsNew) {
  const Document current = file_document(ramp_audio(2, 100), three());
  const Document next = with_marker_added(current, named("d", 50));
  // These compare pointers, not contents.
  EXPECT_EQ(file_of(next).audio, file_of(current).audio);
  EXPECT_NE(file_of(next).markers, file_of(current).markers);
}

TEST(MarkerEditsSessionTest, OnlyTheRenamedRecordIsCopied) {
  const Document current = with_markers(Kind::Session, three());
  const Document next = with_marker_renamed(current, 1, "x");
  const auto& before = std::get<session::Session>(current.body).markers;
  const auto& after = std::get<session::Session>(next.body).markers;
  // Handles stand for the records themselves: 0 and 2 are still shared, and only 1 is new.
  EXPECT_EQ(after.handle(0), before.handle(0));
  EXPECT_NE(after.handle(1), before.handle(1));
  EXPECT_EQ(after.handle(2), before.handle(2));
}

TEST(NextMarkerNameTest, SkipsTakenNames) {
  EXPECT_EQ(next_marker_name({marker(0, 0, "Marker 2"), marker(0, 0, "Marker 3")}, "Marker"), "Marker 4");
  EXPECT_EQ(next_marker_name({marker(0, 0, "Marker 3"), marker(0, 0, "Marker 4")}, "Marker"), "Marker 5");
  // The type is spelled out because next_marker_name also takes a Document, and a bare {} would
  // not say which is meant.
  EXPECT_EQ(next_marker_name(std::vector<Marker>{}, "Marker"), "Marker 1");
}

}  // namespace
}  // namespace sound_app::document
