// Each sheet driven through its controls in a window, with a recording starter as its editor.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/sheets/clip_time_sheet.h"
#include "editor/sheets/convert_sheet.h"
#include "editor/sheets/generate_sheet.h"
#include "editor/sheets/name_sheet.h"
#include "editor/sheets/new_file_sheet.h"
#include "editor/sheets/new_session_sheet.h"
#include "editor/sheets/sample_rates.h"
#include "editor/tests/sheet_window.h"

namespace sound_app::editor::sheets {
namespace {

using Calls = std::vector<std::string>;

// Joins gtest's fixture to SheetWindow, whose window, harness h and starter the tests use
// directly. The starter writes each call it gets as text, so one string comparison checks the
// method, the order of its arguments and their values.
class Sheets : public ::testing::Test, public testing::SheetWindow {
 protected:
  // Counts copies of the text, not bytes: 201 copies of a four-byte character make 804 bytes.
  std::string repeated(std::string_view text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) all += text;
    return all;
  }
};

// Segments are numbered from 0 in the order shown: 48000 is rate segment 2 and 96000 is segment 3,
// while layout segment 0 gives stereo = false. The selection is read before and after the clicks,
// so both the opening state and the change are checked.
TEST_F(Sheets, NewFileHandsTheChosenRateAndLayoutToCreate) {
  open(NewFileSheet{.editor = {}, .sample_rate = 48000, .stereo = true, .place = 0}, SheetKind::NewFile);
  EXPECT_EQ(selected_segment("new-rate"), 2u);
  EXPECT_EQ(selected_segment("new-channels"), 1u);
  click_segment("new-rate", 3);
  click_segment("new-channels", 0);
  EXPECT_EQ(selected_segment("new-rate"), 3u);
  EXPECT_EQ(selected_segment("new-channels"), 0u);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"create_new_file(96000, false)"});
}

// The rate shown and the rate held may differ. 32000 has no segment, so the control marks the
// 48000 one, yet the field keeps 32000 until a segment is clicked. Writing the shown rate back
// into the field would turn the call into 48000.
TEST_F(Sheets, NewFileShowsAnOffTableRateAt48kHzAndPassesItOn) {
  open(NewFileSheet{.editor = {}, .sample_rate = 32000, .stereo = true, .place = 0}, SheetKind::NewFile);
  EXPECT_EQ(selected_segment("new-rate"), 2u);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"create_new_file(32000, true)"});
}

TEST_F(Sheets, ChannelSegmentsFitTheirTextsAcrossTheFullWidth) {
  open(NewFileSheet{}, SheetKind::NewFile);
  const ui::Bounds control = h.bounds("new-channels");
  EXPECT_EQ(control.size.width, h.bounds("sheet-body").size.width);
  const ui::Bounds rate = h.bounds("new-rate");
  EXPECT_EQ(rate.size.width, control.size.width);
  // Equal rate segments share the width; the layout's two keep to their texts.
  float segments = 0;
  // Looks the segments up by the end of their node path, since the two segments are children
  // numbered under the control's own id.
  for (const ui::FrameNode& node : window->frame()->nodes()) {
    const bool segment = node.path.ends_with("/new-channels/0") || node.path.ends_with("/new-channels/1");
    if (segment) segments += node.bounds.size.width;
  }
  // Guards the check below: if no path matched, the sum would be 0 and the upper bound would hold
  // without measuring anything.
  EXPECT_GT(segments, 0);
  EXPECT_LT(segments, control.size.width / 2);
}

// The template is clicked three times, so podcast goes true, false, true, false. The slider is
// absent whenever it is true, and the 7 set in between must still be there when the slider returns
// and when OK passes it on.
TEST_F(Sheets, NewSessionTemplateHidesTheTrackSliderAndKeepsItsValue) {
  const auto sheet = open(NewSessionSheet{.editor = {}, .tracks = 4, .sample_rate = 44100, .podcast = true, .place = 0},
                          SheetKind::NewSession);
  EXPECT_EQ(h.find("slider-session-tracks"), nullptr);
  EXPECT_EQ(selected_segment("session-rate"), 1u);
  click_top("podcast-template");
  ASSERT_NE(h.find("slider-session-tracks"), nullptr);
  // Sets the count on the sheet itself rather than by dragging, so the test doesn't depend on the
  // slider's geometry. The notify makes the sheet draw the new value.
  in_window([&](ui::Window&, ui::App& a) {
    sheet.update(a, [](NewSessionSheet& s, auto& cx) {
      s.tracks = 7;
      cx.notify();
    });
  });
  click_top("podcast-template");
  EXPECT_EQ(h.find("slider-session-tracks"), nullptr);
  click_top("podcast-template");
  EXPECT_NE(h.text("slider-session-tracks").find('7'), std::string::npos) << h.text("slider-session-tracks");
  click_segment("session-rate", 3);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"create_new_session(7, 96000, false)"});
}

TEST_F(Sheets, APressOnTheTrackRailSetsAWholeTrackCount) {
  open(NewSessionSheet{.editor = {}, .tracks = 4, .sample_rate = 48000, .podcast = false, .place = 0},
       SheetKind::NewSession);
  // The rail covers 1 to 16, which is fifteen steps. A press 5.3 steps from its left end means 1 +
  // 5.3 = 6.3, which must reach the starter as the whole number 6.
  const ui::Bounds rail = h.bounds("slider-session-tracks.rail");
  // A rail without width would put the press at its left end whatever the factor, so the test
  // stops here.
  ASSERT_GT(rail.size.width, 0);
  // Between 6 and 7, nearer 6.
  click_at({rail.origin.x + rail.size.width * 5.3f / 15, rail.origin.y + rail.size.height / 2});
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"create_new_session(6, 48000, false)"});
}

// The track count is passed on even when the podcast template is chosen, so the call carries both
// 4 and true.
TEST_F(Sheets, NewSessionDefaultsMakeThePodcastAtThePreferredRate) {
  open(NewSessionSheet{
           .editor = {}, .tracks = kDefaultSessionTracks, .sample_rate = 48000, .podcast = true, .place = 0},
       SheetKind::NewSession);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"create_new_session(4, 48000, true)"});
}

// Rounding comes with a clamp to 1..16. 2.5 gives 3, where rounding half to even would give 2;
// -0.5 rounds to -1 and is raised to 1; 40 is lowered to 16.
TEST(SessionTracks, SliderValuesRoundHalfAwayAndStayWithinOneToSixteen) {
  struct Row {
    double value;
    std::uint64_t tracks;
  };
  for (const Row& row : {Row{2.5, 3}, Row{0, 1}, Row{40, 16}, Row{15.5, 16}, Row{-0.5, 1}, Row{1.49, 1}, Row{16, 16}}) {
    EXPECT_EQ(session_track_count(row.value), row.tracks) << row.value;
  }
}

// The sheet offers two layouts, so any count has to land on 1 or 2: a file with no channels
// proposes mono and a six-channel file proposes stereo.
TEST(ConvertChannels, AFilesCountProposesMonoOrStereo) {
  EXPECT_EQ(convert_channels(0), 1u);
  EXPECT_EQ(convert_channels(1), 1u);
  EXPECT_EQ(convert_channels(2), 2u);
  EXPECT_EQ(convert_channels(6), 2u);
}

// The rates here are separate buttons with the rate in their id, while the layout is a segmented
// control. Segment 0 is one channel, so the call gets channels 1 first and then the rate.
TEST_F(Sheets, ConvertRateButtonsAndLayoutGoToConvert) {
  open(ConvertSheet{.editor = {}, .channels = 2, .sample_rate = 44100, .place = 0}, SheetKind::Convert);
  EXPECT_EQ(selected_segment("convert-channels"), 1u);
  click_top("convert-rate-22050");
  click_segment("convert-channels", 0);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"convert_document(1, 22050)"});
}

// Nothing is changed before OK, and the conversion is still asked for: the sheet does not skip
// values equal to the ones it opened with.
TEST_F(Sheets, ConvertRunsForTheFilesOwnValuesToo) {
  open(ConvertSheet{.editor = {}, .channels = 1, .sample_rate = 48000, .place = 0}, SheetKind::Convert);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"convert_document(1, 48000)"});
}

// Finds the line break from the buttons' positions instead of assuming how many fit on a line.
// Neighbours on the first line must be 6 px apart, and the first button below must start at the
// row's left edge, 6 px under the first line.
TEST_F(Sheets, ConvertRateButtonsWrapSixPixelsApart) {
  open(ConvertSheet{}, SheetKind::Convert);
  std::vector<ui::Bounds> buttons;
  for (const std::uint32_t hz : kConvertRates) buttons.push_back(h.bounds("convert-rate-" + std::to_string(hz)));
  const ui::Bounds row = h.bounds("convert-rates");
  // Index of the first button that left the first line. 0 can stand for "none yet" because the
  // loop starts at 1.
  std::size_t second_line = 0;
  for (std::size_t i = 1; i < buttons.size(); ++i) {
    if (buttons[i].origin.y == buttons[0].origin.y) {
      EXPECT_EQ(buttons[i].origin.x - (buttons[i - 1].origin.x + buttons[i - 1].size.width), 6) << i;
    } else if (second_line == 0) {
      second_line = i;
    }
  }
  ASSERT_GT(second_line, 0u) << "eleven buttons do not fit one line of " << row.size.width << " px";
  EXPECT_EQ(buttons[second_line].origin.x, row.origin.x);
  EXPECT_EQ(buttons[second_line].origin.y - (buttons[0].origin.y + buttons[0].size.height), 6);
}

// The chosen rate's button has the default fill, as OK has; the others do not, and a rate off the
// list leaves all of them unchosen.
class ConvertFill : public ::testing::TestWithParam<bool>, public testing::SheetWindow {
 protected:
  // gtest sets the parameter before it constructs the fixture, so GetParam can already choose the
  // window's appearance here; true is dark.
  ConvertFill() : SheetWindow(GetParam()) {}
  // Samples at x = 4 and half the element's height, so the caller compares the fill of buttons of
  // different widths at the same inset.
  ui::test::Pixel fill(std::string_view id) { return h.pixel_at(id, 4, h.bounds(id).size.height / 2); }
};

// Compares colours with each other instead of with fixed values, so the same checks serve both
// appearances. OK's fill is the reference for a chosen button.
TEST_P(ConvertFill, OnlyTheHeldRateIsFilled) {
  open(ConvertSheet{.editor = {}, .channels = 2, .sample_rate = 44100, .place = 0}, SheetKind::Convert);
  EXPECT_EQ(h.style("sheet-body")->text.color, h.palette().text) << "the title reads in either appearance";
  const ui::test::Pixel chosen = fill("convert-rate-44100");
  EXPECT_EQ(chosen, fill("sheet-ok"));
  EXPECT_NE(chosen, fill("convert-rate-48000"));
  // Closes the first sheet before the second opens, because both use the same element ids.
  in_window([](ui::Window& w, ui::App&) { ui::kit::close_top_sheet(w); });

  // 50000 matches no button. If one were still drawn as chosen, its fill would differ from the
  // others and at least one comparison in the loop would fail.
  open(ConvertSheet{.editor = {}, .channels = 2, .sample_rate = 50000, .place = 0}, SheetKind::Convert);
  const ui::test::Pixel unchosen = fill("convert-rate-8000");
  for (const std::uint32_t hz : kConvertRates) EXPECT_EQ(fill("convert-rate-" + std::to_string(hz)), unchosen) << hz;
}

INSTANTIATE_TEST_SUITE_P(Appearances, ConvertFill, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

// The limit is 200 characters, counted neither in bytes nor in UTF-16 units: 200 emoji are 800
// bytes and 400 units, and are kept whole. Trimming covers wide and no-break spaces as well as
// ASCII blanks, and leaves inner spaces alone.
TEST_F(Sheets, NamesAreTrimmedAndCut) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  struct Row {
    std::string name;
    std::string typed;
    std::string kept;
  };
  // The order of the two steps shows in "cut after trimming": three blanks, 200 b and a c keep all
  // 200 b. Cutting first would leave only 197 of them after the trim.
  for (const Row& row : {Row{"blanks around", "  Intro  ", "Intro"},
                         Row{"ascii", std::string(250, 'a'), std::string(200, 'a')},
                         Row{"emoji", repeated(emoji, 200), repeated(emoji, 200)},
                         Row{"emoji cut", repeated(emoji, 201), repeated(emoji, 200)},
                         Row{"wide spaces", "\u3000\u2003Host 2\u2003\u3000", "Host 2"},
                         Row{"inner space kept", " a  b ", "a  b"},
                         Row{"cut after trimming", "   " + std::string(200, 'b') + "c", std::string(200, 'b')},
                         Row{"blanks only", " \t\u00A0 ", ""},
                         Row{"empty", "", ""}}) {
    EXPECT_EQ(sheet_name(row.typed), row.kept) << row.name;
  }
  EXPECT_EQ(sheet_name(repeated(emoji, 200)).size(), 800u);
}

// The field's text is replaced after the sheet has opened, so OK has to read the input state at
// the click and not a copy taken on opening. The name also arrives trimmed, with the kind as 0 and
// the target as 7.
TEST_F(Sheets, NameDoneReadsTheFieldWhenClicked) {
  const auto input = text_field("Host");
  open(NameSheet{.kind = NameKind::Track, .target = 7, .editor = {}, .input = input, .marker = {}, .place = 0},
       SheetKind::Name);
  EXPECT_EQ(h.text("name-input"), "Host");
  in_window([&](ui::Window& w, ui::App& a) {
    ui::ViewContext cx(w, a);
    input.update(a, [&](ui::kit::TextInputState& s, auto&) { s.set_text("  Host 2 ", cx); });
  });
  click_top("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_EQ(starter->calls, Calls{"apply_name(0, 7, Host 2)"});
}

// U+3000 between two spaces trims to the empty string. The sheet still closes, but apply_name is
// not called, so a blank can't replace a name.
TEST_F(Sheets, ABlankNameOnlyClosesTheSheet) {
  open(NameSheet{.kind = NameKind::Favourite, .target = 0, .editor = {}, .input = text_field(" \u3000 "), .marker = {},
                 .place = 0},
       SheetKind::Name);
  click_top("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_TRUE(starter->calls.empty());
}

TEST_F(Sheets, EachNameKindHasItsTitleAndNoDescription) {
  struct Row {
    NameKind kind;
    std::string title;
  };
  for (const Row& row : {Row{NameKind::Track, "Rename track"}, Row{NameKind::Marker, "Rename marker"},
                         Row{NameKind::Favourite, "Save as favourite"}}) {
    open(NameSheet{.kind = row.kind, .target = 0, .editor = {}, .input = text_field("x"), .marker = {}, .place = 0},
         SheetKind::Name);
    // The body's text is its parts joined without separators: title, field label, field text and
    // the two buttons. A description anywhere in the sheet would add text and break the equality.
    EXPECT_EQ(h.text("sheet-body"), row.title + "Name" + "x" + "Cancel" + "Done");
    in_window([](ui::Window& w, ui::App&) { ui::kit::close_top_sheet(w); });
  }
}

// A marker is found again by start and name together, with the index as the first place to look. B
// moves from 1 to 2 when a marker is inserted before it; in renamed, the start 100 alone is not
// enough; in twins both entries match, and a plain search from the front would return 0.
TEST(KeptMarker, TheMarkerStillHoldingStartAndNameIsNamed) {
  const std::vector<session::Marker> before = {{"A", 0, 0, {}}, {"B", 100, 0, {}}};
  const std::vector<session::Marker> one_added = {{"A", 0, 0, {}}, {"New", 50, 0, {}}, {"B", 100, 0, {}}};
  const std::vector<session::Marker> renamed = {{"A", 0, 0, {}}, {"C", 100, 0, {}}};
  const std::vector<session::Marker> twins = {{"B", 100, 0, {}}, {"B", 100, 0, {}}};
  const KeptMarker b{.index = 1, .start = 100, .name = "B"};
  EXPECT_EQ(kept_marker_index(before, b), 1u);
  EXPECT_EQ(kept_marker_index(one_added, b), 2u);
  EXPECT_EQ(kept_marker_index(renamed, b), std::nullopt);
  EXPECT_EQ(kept_marker_index({}, b), std::nullopt);
  EXPECT_EQ(kept_marker_index(twins, b), 1u) << "the kept index first";
}

// The index in target goes stale when the list changes under an open sheet. On OK the kept marker
// is looked up in the starter's current list, so B is renamed at index 2, not the imported marker
// now at index 1.
TEST_F(Sheets, AMarkerAddedWhileTheSheetIsOpenDoesNotTakeTheName) {
  auto rename_b = [&] {
    open(NameSheet{.kind = NameKind::Marker,
                   .target = 1,
                   .editor = {},
                   .input = text_field("Chorus"),
                   .marker = KeptMarker{.index = 1, .start = 100, .name = "B"},
                   .place = 0},
         SheetKind::Name);
  };
  starter->markers = {{"A", 0, 0, {}}, {"B", 100, 0, {}}};
  rename_b();
  starter->markers.insert(starter->markers.begin() + 1, session::Marker{"Imported", 40, 0, {}});
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"apply_name(1, 2, Chorus)"});

  // Calls pile up in the starter, so they are cleared before the second case expects none.
  starter->calls.clear();
  // B is already missing from this list when the sheet opens, so the lookup finds nothing and OK
  // makes no call.
  starter->markers = {{"A", 0, 0, {}}};
  rename_b();
  click_top("sheet-ok");
  EXPECT_TRUE(starter->calls.empty()) << "the marker is gone: nothing is renamed";
}

// Sets the fields to the sheet's defaults one at a time and leaves the wave and colour at their
// initial values, which the recorded calls show as 0.
GenerateSheet generate_sheet(ui::Entity<ui::kit::TextInputState> digits, std::uint64_t kind) {
  GenerateSheet sheet;
  sheet.digits = std::move(digits);
  sheet.kind = kind;
  sheet.frequency = kDefaultFrequency;
  sheet.level = kDefaultLevel;
  sheet.seconds = kDefaultSeconds;
  return sheet;
}

// Each row lists, in the order of ids, which controls exist for that kind. Kind 2 needs just a
// length, and kind 3 has digits and a level but no seconds.
TEST_F(Sheets, EachGenerateKindShowsItsRows) {
  // The sliders' elements carry their id after "slider-".
  const std::vector<std::string> ids = {"generate-wave",           "slider-generate-freq",    "generate-colour",
                                        "slider-generate-level", "slider-generate-seconds", "generate-digits"};
  struct Row {
    std::uint64_t kind;
    std::vector<bool> shown;
  };
  for (const Row& row : {Row{0, {true, true, false, true, true, false}},
                         Row{1, {false, false, true, true, true, false}},
                         Row{2, {false, false, false, false, true, false}},
                         Row{3, {false, false, false, true, false, true}}}) {
    open(generate_sheet(text_field(std::string(kDefaultDigits)), row.kind), SheetKind::Generate);
    EXPECT_EQ(selected_segment("generate-kind"), row.kind);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(h.find(ids[i]) != nullptr, row.shown[i]) << "kind " << row.kind << " " << ids[i];
    }
    in_window([](ui::Window& w, ui::App&) { ui::kit::close_top_sheet(w); });
  }
}

// Wave 2 is chosen under kind 0 and colour 1 under kind 1, then the kind passes through 2 and back
// to 0. Both choices must survive their rows being hidden. The call lists digits, kind, wave,
// colour, frequency, level and seconds, including those the final kind doesn't show.
TEST_F(Sheets, GenerateKeepsEveryFieldAcrossKindsAndInsertsTheSevenValues) {
  open(generate_sheet(text_field(std::string(kDefaultDigits)), 0), SheetKind::Generate);
  click_segment("generate-wave", 2);
  click_segment("generate-kind", 1);
  click_segment("generate-colour", 1);
  click_segment("generate-kind", 2);
  click_segment("generate-kind", 0);
  EXPECT_EQ(selected_segment("generate-wave"), 2u);
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"insert_generated(0123456789, 0, 2, 1, 440, -12, 5)"});
}

// The sheet filters nothing, so the letters and the space reach the starter unchanged. Hidden
// fields go along with their defaults.
TEST_F(Sheets, PhoneTonesPassTheDigitsAsTyped) {
  open(generate_sheet(text_field("12#*ab 9"), 3), SheetKind::Generate);
  EXPECT_EQ(h.text("generate-digits"), "12#*ab 9");
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"insert_generated(12#*ab 9, 3, 0, 0, 440, -12, 5)"});
}

// Both clicks arrive in one turn, before a redraw. OK must therefore read the sheet's state when
// clicked; values captured when the button was last drawn would still be the old ones, such as
// stereo true in the first row.
TEST_F(Sheets, OkTakesAChoiceMadeBeforeTheSheetDrewAgain) {
  struct Row {
    std::function<void()> open;
    // A function rather than a point, since the control has no position until the row's sheet has
    // been opened.
    std::function<ui::Point()> choice;
    std::string call;
  };
  const std::vector<Row> rows = {
      {[&] { open(NewFileSheet{.editor = {}, .sample_rate = 48000, .stereo = true, .place = 0}, SheetKind::NewFile); },
       [&] { return segment_centre("new-channels", 0); }, "create_new_file(48000, false)"},
      {[&] { open(ConvertSheet{.editor = {}, .channels = 2, .sample_rate = 44100, .place = 0}, SheetKind::Convert); },
       [&] { return top_centre("convert-rate-22050"); }, "convert_document(2, 22050)"},
      {[&] { open(generate_sheet(text_field(std::string(kDefaultDigits)), 0), SheetKind::Generate); },
       [&] { return segment_centre("generate-wave", 2); }, "insert_generated(0123456789, 0, 2, 0, 440, -12, 5)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    starter->calls.clear();
    row.open();
    click_in_one_turn({row.choice(), top_centre("sheet-ok")});
    EXPECT_EQ(starter->calls, Calls{row.call});
    EXPECT_EQ(open_sheets(), 0u);
  }
}

// The length is shown as a percentage but held as a factor: 200 percent is stored as 2.0 and
// passed on as 2. The pitch is in semitones and may be fractional, so 12.5 must come through
// unrounded.
TEST_F(Sheets, ClipTimeShowsPercentAndSemitonesAndStoresTheFactor) {
  const auto sheet = open(ClipTimeSheet{.editor = {}, .clip_id = 5, .stretch = 1, .pitch = 0, .place = 0},
                          SheetKind::ClipTime);
  EXPECT_NE(h.text("slider-clip-length").find("100"), std::string::npos) << h.text("slider-clip-length");
  EXPECT_NE(h.text("slider-clip-length").find('%'), std::string::npos);
  EXPECT_EQ(h.text("slider-clip-pitch"), "Pitch0 st");
  in_window([&](ui::Window&, ui::App& a) {
    sheet.update(a, [](ClipTimeSheet& s, auto&) {
      ClipTimeSheet::set_length_percent(s, 200);
      ClipTimeSheet::set_pitch(s, 12.5);
    });
  });
  EXPECT_EQ(sheet.read(h.app()).stretch, 2.0);
  // The update above doesn't notify, so the redraw is asked for here and run to its end before the
  // texts are read.
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_NE(h.text("slider-clip-length").find("200"), std::string::npos) << h.text("slider-clip-length");
  EXPECT_EQ(h.text("slider-clip-pitch"), "Pitch12.5 st") << "the half semitone kept";
  click_top("sheet-ok");
  EXPECT_EQ(starter->calls, Calls{"apply_clip_time(5, 2, 12.5)"});
}

}  // namespace
}  // namespace sound_app::editor::sheets
