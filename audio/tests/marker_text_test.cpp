/*
 * Pins down the text form of marker lists in both directions: writing them as a tab-separated
 * table, splitting lines into fields, reading single times and reading whole lists back. Frames
 * turn into times and back through the sample rate given to each call. Expected texts and frames
 * are written out in full, so a changed column, rounding or error message shows up here. One test
 * feeds exported text to the parser, so writer and reader have to change together.
 */
#include "audio/marker_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sound_app::audio {
namespace {

using session::Marker;

TEST(MarkerTextTest, ExportsByteForByte) {
  EXPECT_EQ(MarkerText::export_list({}, 48000),
            "Name\tStart\tDuration\tTime Format\tType\tDescription\n");
  // Tabs and line breaks inside a name or note become spaces, since they would otherwise split the
  // row. 4'800'000'000 frames at 48000 are 100000 s, printed as 27:46:40 because hours do not wrap
  // at a day.
  const std::vector<Marker> markers = {
      {"Intro", 72000, 24000, "first"},
      {"tab\there\nbreak", 4'800'000'000, 0, "cr\rnote"},
  };
  EXPECT_EQ(MarkerText::export_list(markers, 48000),
            "Name\tStart\tDuration\tTime Format\tType\tDescription\n"
            "Intro\t0:00:01.500\t0:00:00.500\tdecimal\tCue\tfirst\n"
            "tab here break\t27:46:40.000\t0:00:00.000\tdecimal\tCue\tcr note\n");
  // Milliseconds are cut, not rounded: 44099 * 1000 / 44100 is 999.98 and prints as .999.
  const std::vector<Marker> one_frame = {{"a", 1, 44099, ""}};
  EXPECT_EQ(MarkerText::export_list(one_frame, 44100),
            "Name\tStart\tDuration\tTime Format\tType\tDescription\n"
            "a\t0:00:00.000\t0:00:00.999\tdecimal\tCue\t\n");
  // The product of frame and 1000 needs more than 64 bits; a rate of 0 counts as 1.
  const std::vector<Marker> huge = {{"h", 18446744073709551615u, 0, ""}};
  EXPECT_EQ(MarkerText::export_list(huge, 0),
            "Name\tStart\tDuration\tTime Format\tType\tDescription\n"
            "h\t5124095576030431:00:15.000\t0:00:00.000\tdecimal\tCue\t\n");
}

TEST(MarkerTextTest, SplitsFields) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(split_fields("a\tb", '\t'), (V{"a", "b"}));
  EXPECT_EQ(split_fields("a\t\tb\t", '\t'), (V{"a", "", "b", ""}));
  EXPECT_EQ(split_fields("plain", ','), (V{"plain"}));
  EXPECT_EQ(split_fields("", ','), (V{""}));
}

TEST(MarkerTextTest, ParsesTimes) {
  struct Case {
    std::string text;
    std::uint32_t rate;
    std::optional<std::uint64_t> frame;
  };
  // Each colon multiplies what stands before it by 60, so 1:0:0:0 is 60 * 60 * 60 = 216000 s.
  // Seconds times rate is rounded: 0.5 s at rate 3 is 1.5 and gives frame 2. A blank text means 0,
  // but a blank piece beside a colon is refused. 10000000 s passes, while 2800:0:0, which is
  // 10080000 s, is too long.
  const std::vector<Case> cases = {
      {"0:00:01.500", 44100, 66150},
      {"1:30", 1, 90},
      {"90", 1, 90},
      {"0:01:30", 1, 90},
      {"1:30.25", 4, 361},
      {" 1 : 30 ", 1, 90},
      {"1:0:0:0", 1, 216000},
      {"+2", 1, 2},
      {"-0", 48000, 0},
      {"1e1", 1, 10},
      {"0.5", 3, 2},
      {"-1", 48000, std::nullopt},
      {"1:-2", 48000, std::nullopt},
      {"inf", 48000, std::nullopt},
      {"nan", 48000, std::nullopt},
      {"", 48000, 0},
      {" \t ", 48000, 0},
      {":", 48000, std::nullopt},
      {"1::2", 48000, std::nullopt},
      {"--1", 48000, std::nullopt},
      {"0x10", 48000, std::nullopt},
      {"2800:0:0", 1, std::nullopt},
      {"10000000", 1, 10'000'000},
      {"10000000", 4294967295u, 42949672950000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_marker_time(c.text, c.rate), c.frame) << c.text;
  }
}

TEST(MarkerTextTest, ReadsListsBackAndRefusesBadLines) {
  const std::vector<Marker> markers = {{"Intro", 72000, 24000, "first"}, {"Two", 96000, 0, ""}};
  EXPECT_EQ(parse_marker_list(MarkerText::export_list(markers, 48000), 48000), markers);

  // A first field of "name" does not by itself make the line a header.
  EXPECT_EQ(parse_marker_list("name,1.5", 48000),
            (std::vector<Marker>{{"name", 72000, 0, ""}}));
  // An unreadable duration such as x counts as 0, whereas an unreadable start refuses the whole
  // list.
  EXPECT_EQ(parse_marker_list("Cue,,2\nGap, ,x", 10),
            (std::vector<Marker>{{"Cue", 0, 20, ""}, {"Gap", 0, 0, ""}})) << "an empty start is the beginning";
  EXPECT_EQ(parse_marker_list("\r\n  \nNamed,1\r\n a , 2 , x\n", 10),
            (std::vector<Marker>{{"Named", 10, 0, ""}, {" a ", 20, 0, ""}}));

  const std::string long_name(1200, 'n');
  const std::string long_note(4100, 'o');
  const auto cut = parse_marker_list(long_name + "\t1\t1\t\t\t" + long_note, 1);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ((*cut)[0].name, std::string(1000, 'n'));
  EXPECT_EQ((*cut)[0].note, std::string(4000, 'o'));

  // The header and blank lines count towards the line number.
  EXPECT_EQ(parse_marker_list("Name\tStart\n\nlonely\n", 1).error().message,
            "line 3 has no start time");
  EXPECT_EQ(parse_marker_list("a,1\nb,-1\n", 1).error().message, "line 2: bad start time");

  std::string many;
  for (int i = 0; i < 20000; ++i) {
    many += "m,1\n";
  }
  EXPECT_EQ(parse_marker_list(many, 1)->size(), 20000u);
  EXPECT_EQ(parse_marker_list(many + "m,2\n", 1).error().message, "too many markers");
}

}  // namespace
}  // namespace sound_app::audio
