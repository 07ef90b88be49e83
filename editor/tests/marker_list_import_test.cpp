// Reading a marker list file into the active document: what is added, in which order, and the
// one notice every fault of the file ends in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/marker_text.h"
#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Writes small list files to a temporary folder, imports them through Editor::import_marker_list
// and compares the markers, notices and history that result. Most cases go through
// import_into_file, which starts a fresh document each time, so no case can affect the next.
// Success appends one history step and a plain notice, while a fault leaves both markers and
// history as they were. Times in the texts are seconds, whereas markers count frames, at 48000 to
// the second.
constexpr std::string_view kUnreadable = "The markers could not be read.";

std::filesystem::path write_list(const base::testing::TempFolder& folder, const std::string& text) {
  const std::filesystem::path path = folder.path() / "list.txt";
  // Binary mode keeps line endings and invalid bytes exactly as given. The stream is a temporary
  // that closes at the end of this statement, so the file is complete before it is imported.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Start and length are in frames; a length of 0 makes a point marker.
session::Marker marker(std::string name, std::uint64_t start, std::uint64_t length = 0, std::string note = {}) {
  return {std::move(name), start, length, std::move(note)};
}

// Returns a copy, so the markers outlive the fixture. The first tab must hold a sound file, not a
// session.
std::vector<session::Marker> file_markers(EditorFixture& fx) { return *fx.tab(0).sound_file()->markers; }

// Imports `text` into a fresh ten-second file that holds one marker at 5 s.
struct Imported {
  std::vector<session::Marker> markers;
  std::vector<Toast> shown;
  // The opened document already counts as one step, so 2 means that the import added one and 1
  // means that it did nothing.
  std::size_t steps = 0;
};

// The results are returned as values because the fixture and the folder are gone once this
// returns.
Imported import_into_file(const std::string& text) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(testing::tab_of(dsp::AudioBuffer::silent(48000, 1, 480000), {marker("Old", 240000)}));
  const std::filesystem::path path = write_list(folder, text);
  fx.run([&](Editor& e, EditorContext& cx) { e.import_marker_list(path, cx); });
  return {file_markers(fx), fx.notices.shown, fx.tab(0).history.steps.size()};
}

TEST(MarkerListImport, ListsThatReadAreAddedInOrderOfTheirStarts) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<session::Marker> markers;
    std::string notice;
  };
  const session::Marker old = marker("Old", 240000);
  // The existing marker stands at 240000, so the position of "Old" in each result shows the
  // sorting. 1:02.5 is 62.5 s and lies past the ten-second file, so that line is dropped and left
  // out of the count, while 0:00:03 is 3 s, or 144000 frames. A length that cannot be read costs
  // the marker its length only, but a start that cannot be read is a fault, tested below.
  const std::vector<Case> cases = {
      {"tab-separated with a header", "Name\tStart\tDuration\tTime Format\tType\tDescription\nIntro\t0:01\t0:02\tdecimal\tCue\tHello\n",
       {marker("Intro", 48000, 96000, "Hello"), old}, "1 markers added."},
      {"comma-separated with a header", "Name,Start\nA,2\nB,1\n", {marker("B", 48000), marker("A", 96000), old},
       "2 markers added."},
      {"CRLF lines", "A\t1\r\nB\t1:02.5\r\n", {marker("A", 48000), old}, "1 markers added."},
      {"minutes and hours", "A\t1:02.5\nB\t0:00:03\n", {marker("B", 144000), old}, "1 markers added."},
      {"equal starts keep the existing marker first", "New\t5\n", {old, marker("New", 240000)}, "1 markers added."},
      {"past the end is dropped", "In\t5\nOut\t20\n", {old, marker("In", 240000)}, "1 markers added."},
      {"a tab line keeps its commas", "Hello, world\t1\n", {marker("Hello, world", 48000), old}, "1 markers added."},
      {"a bad length makes a point", "A\t1\tsoon\n", {marker("A", 48000), old}, "1 markers added."},
      {"blank lines are skipped", "\n  \nA\t1\n\n", {marker("A", 48000), old}, "1 markers added."},
      {"an empty start is the beginning", "A\t\n", {marker("A", 0), old}, "1 markers added."},
  };
  for (const Case& c : cases) {
    const Imported got = import_into_file(c.text);
    EXPECT_EQ(got.markers, c.markers) << c.name;
    EXPECT_EQ(got.shown, (std::vector<Toast>{{c.notice, false}})) << c.name;
    // However many markers are added, they form one history step, so a single undo removes them
    // together.
    EXPECT_EQ(got.steps, 2u) << c.name;
  }
}

TEST(MarkerListImport, EveryFaultOfTheFileEndsInOneNoticeAndChangesNothing) {
  struct Case {
    std::string name;
    std::string text;
  };
  std::string too_many;
  // The bound is inclusive, giving 20001 lines. At 4 bytes each they come to about 80 KB, far
  // below the size limit, so the count alone is what fails.
  for (int i = 0; i <= 20000; ++i) too_many += "M\t1\n";
  // The first case has a good line before the bad one, which shows that nothing is added unless
  // the whole list reads. The last is made of spaces, which would be skipped as blank if read, so
  // its notice comes from the size.
  const std::vector<Case> cases = {
      {"only a name", "A\t1\nB\n"},
      {"a negative start", "A\t-1\n"},
      {"a start that is no number", "A\tsoon\n"},
      {"not UTF-8", "A\xff\t1\n"},
      {"a 20001st marker", too_many},
      {"4 MiB", std::string(4 * 1024 * 1024, ' ')},
  };
  for (const Case& c : cases) {
    const Imported got = import_into_file(c.text);
    EXPECT_EQ(got.markers, (std::vector<session::Marker>{marker("Old", 240000)})) << c.name;
    EXPECT_EQ(got.shown, (std::vector<Toast>{{std::string(kUnreadable), true}})) << c.name;
    EXPECT_EQ(got.steps, 1u) << c.name;
  }
}

TEST(MarkerListImport, AFileJustUnderTheLimitReads) {
  const std::string line = "A\t1\n";
  // The newlines and the 4-byte marker line add up to 4194303 bytes, one below the 4 MiB that is
  // refused. Blank lines are skipped, so a single marker is found.
  std::string text(4 * 1024 * 1024 - 1 - line.size(), '\n');
  text += line;
  const Imported got = import_into_file(text);
  EXPECT_EQ(got.shown, (std::vector<Toast>{{"1 markers added.", false}}));
}

TEST(MarkerListImport, AMissingFileOrOneWithoutMarkerLines) {
  EditorFixture fx;
  fx.open(testing::file_tab(48000));
  fx.run([](Editor& e, EditorContext& cx) { e.import_marker_list("/no/such/list.txt", cx); });
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{std::string(kUnreadable), true}}));
  // An empty list or a lone header is not a fault: there is no notice, and no empty step is left
  // in the history.
  for (const std::string text : {"", "Name\tStart\n"}) {
    const Imported got = import_into_file(text);
    EXPECT_TRUE(got.shown.empty()) << text;
    EXPECT_EQ(got.steps, 1u) << text;
  }
}

TEST(MarkerListImport, TheExportReadsBackIntoASession) {
  base::testing::TempFolder folder;
  const std::vector<session::Marker> exported = {marker("Intro", 48000, 96000, "first words"), marker("End", 480000)};
  EditorFixture fx;
  fx.open(testing::session_tab());
  // The export is given the rate of 48000 to turn frames into times, and the import has to arrive
  // at the same frames again.
  const auto path = write_list(folder, audio::MarkerText::export_list(exported, 48000));
  fx.run([&](Editor& e, EditorContext& cx) { e.import_marker_list(path, cx); });
  const session::Session& session = *fx.tab(0).session();
  // Names, lengths and notes must survive the round trip along with the starts. A session keeps
  // its markers in its own list, so this also covers the other kind of document.
  EXPECT_EQ(std::vector<session::Marker>(session.markers.begin(), session.markers.end()), exported);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Import markers");
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{"2 markers added.", false}}));
}

TEST(MarkerListImport, WithoutADocumentTheListIsStillChecked) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  const auto good = write_list(folder, "A\t1\n");
  fx.run([&](Editor& e, EditorContext& cx) { e.import_marker_list(good, cx); });
  // A list that reads but has nowhere to go is dropped silently, with no count announced.
  EXPECT_TRUE(fx.notices.shown.empty());
  // This replaces the earlier list, as both are written to the same name. The good one has been
  // imported by then.
  const auto bad = write_list(folder, "A\n");
  fx.run([&](Editor& e, EditorContext& cx) { e.import_marker_list(bad, cx); });
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{std::string(kUnreadable), true}}));
}

}  // namespace
}  // namespace sound_app::editor
