/*
 * Checks how markers_in_range turns markers placed in frames into chapters in milliseconds: their
 * order and ends, which are dropped, and how titles are cleaned and cut.
 */
#include "audio/export/chapters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace sound_app::audio {
namespace {

using session::Marker;

TEST(MarkersInRange, TurnsMarkersIntoChapters) {
  struct Case {
    std::string name;
    std::vector<Marker> markers;
    std::uint32_t rate;
    std::uint64_t frames;
    std::vector<Chapter> expected;
  };
  // 72000 frames at 48000 Hz is 1500 ms, where "early" ends although its own length is 500 frames.
  // The huge position times 1000 would overflow 64 bits; it stops at the maximum, which divided by
  // the rate gives the same start and end, and the chapter is still kept.
  const std::vector<Case> cases{
      {"rate zero", {Marker{"a", 0, 0, ""}}, 0, 100, {}},
      {"same start keeps the first",
       {Marker{"a", 48000, 0, ""}, Marker{"b", 48000, 0, ""}},
       48000,
       96000,
       {{"a", 1000, 2000}}},
      {"sorted, each ending at the next",
       {Marker{"late", 72000, 0, ""}, Marker{"early", 0, 500, ""}},
       48000,
       144000,
       {{"early", 0, 1500}, {"late", 1500, 3000}}},
      {"at or after the end is dropped",
       {Marker{"in", 10, 0, ""}, Marker{"end", 100, 0, ""}, Marker{"past", 1000, 0, ""}},
       1000,
       100,
       {{"in", 10, 100}}},
      {"control characters go",
       {Marker{"a\tb\x7f" "c\xc2\x85" "d\xc2\xa0", 0, 0, ""}},
       1000,
       1000,
       {{"abcd\xc2\xa0", 0, 1000}}},
      {"huge positions saturate",
       {Marker{"x", std::numeric_limits<std::uint64_t>::max() - 1, 0, ""}},
       1000,
       std::numeric_limits<std::uint64_t>::max(),
       {{"x", std::numeric_limits<std::uint64_t>::max() / 1000,
         std::numeric_limits<std::uint64_t>::max() / 1000}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(markers_in_range(test.markers, test.rate, test.frames), test.expected);
  }
}

TEST(MarkersInRange, KeepsAtMost999AndCutsNames) {
  std::vector<Marker> markers;
  for (std::uint64_t i = 0; i < 1000; ++i) {
    markers.push_back(Marker{i == 0 ? std::string(250, 'n') + "\xc3\xa9" : "m", i * 10, 0, ""});
  }
  // At 1000 Hz a frame is a millisecond, so the last marker kept, number 998, starts at 9980. It
  // runs to the end of the track, not to the dropped marker at 9990.
  const auto chapters = markers_in_range(markers, 1000, 100000);
  ASSERT_EQ(chapters.size(), 999u);
  EXPECT_EQ(chapters[0].title, std::string(200, 'n'));
  EXPECT_EQ(chapters.back().start_ms, 9980u);
  EXPECT_EQ(chapters.back().end_ms, 100000u);
}

}  // namespace
}  // namespace sound_app::audio
