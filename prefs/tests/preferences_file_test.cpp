/*
 * Checks the JSON form of the preferences from both sides: the exact text written, and which texts
 * the reader takes or rejects. Golden files pin the written bytes, a table and generated arrays
 * probe the reader, and 300 random records tie the two together by a round trip. The last test
 * leaves the text aside and covers the shared objects, which hold either an application record or
 * stand-alone shell settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "prefs/preferences.h"

namespace shell::prefs {
namespace {

namespace fs = std::filesystem;

// ORV_SOURCE_DIR must be set to the source root before the tests run, since the result of getenv
// goes straight into a path.
std::string golden(std::string_view name) {
  return base::testing::read_file_text(fs::path(std::getenv("ORV_SOURCE_DIR")) / "prefs/tests/data" / name);
}

// Gives each of the 25 fields a value other than its default, so a field that the writer drops or
// mixes up shows in the golden text. A new field belongs here too.
Preferences custom_record() {
  Preferences p;
  p.appearance = Appearance::Dark;
  p.language = Language::hu;
  p.on_launch = OnLaunch::LastDocument;
  p.recent_limit = 20;
  p.check_updates = false;
  p.recent_colors[1] = Colour{255, 0, 0};
  p.advanced = p.welcomed = p.reduce_motion = true;
  p.show_guides = false;
  // The largest 64-bit value, 18446744073709551615, would not survive a detour through a double or
  // a signed integer. One more than this is a rejected row in the reader table.
  p.output = p.input = UINT64_MAX;
  p.sample_rate = 44100;
  p.stereo = false;
  p.loudness = LoudnessPreset::BroadcastUs;
  p.snap = false;
  p.ripple = p.loop_playback = p.backup_on_save = p.spectrum = p.metronome = p.monitor = true;
  p.tempo = 65535;
  p.beats_per_bar = 7;
  p.count_in = 2;
  return p;
}

// The comparison is byte for byte, so a change of key order, spacing or enum spelling fails here
// even when the reader would still accept the text.
TEST(PreferencesFile, GoldenForms) {
  EXPECT_EQ(Preferences{}.file_text(), golden("default_preferences.json"));
  EXPECT_EQ(custom_record().file_text(), golden("custom_preferences.json"));
  EXPECT_EQ(ShellSettings{}.file_text(), golden("default_shell_settings.json"));
  ShellSettings custom;
  custom.mode = Mode::Advanced;
  custom.welcomed = custom.reduce_motion = true;
  custom.show_guides = false;
  EXPECT_EQ(custom.file_text(), golden("custom_shell_settings.json"));
  // Writing through the shared object must give the same text as writing the plain settings.
  EXPECT_EQ(share(custom)->file_text(), custom.file_text());
}

TEST(PreferencesFile, ReadsWhatTheReaderRulesAllow) {
  Preferences red;
  red.recent_colors[0] = Colour{255, 0, 0};
  Preferences fifty;
  fifty.recent_limit = 50;
  Preferences five_bars;
  five_bars.count_in = 5;
  Preferences dark;
  dark.appearance = Appearance::Dark;
  Preferences three;
  three.appearance = Appearance::Light;
  three.language = Language::fr;
  three.on_launch = OnLaunch::LastDocument;
  ShellSettings advanced_shell;
  advanced_shell.mode = Mode::Advanced;
  // Holds the tail of an object, closing brace included; the row that uses it supplies the opening
  // brace and the first key.
  const std::string colours_of = R"(,"recent_colors":[[255,0,0],null,null,null,null,null]})";
  struct Row {
    std::string text;
    std::optional<Preferences> expected;
  };
  // Unknown keys are skipped and absent ones keep their defaults, but a known key with a bad value
  // rejects the whole text. Numbers are checked against the width of the field, not its meaning:
  // count_in takes 5 but not 300, and recent_limit keeps 50, which is only capped at start-up.
  // Keys and enum names are case-sensitive, duplicate keys fail, and the colour list needs exactly
  // six slots. A stand-alone shell text reads as the default record, so its advanced mode is not
  // carried over.
  const std::vector<Row> rows = {
      {"{}", Preferences{}},
      {R"({"last_check": {"at": [1, 2]}})", Preferences{}},
      {R"({"language": null})", Preferences{}},
      {R"({"language": "it"})", std::nullopt},
      {R"({"tempo": 70000})", std::nullopt},
      {R"({"count_in": 300})", std::nullopt},
      {R"({"count_in": 5})", five_bars},
      {R"({"recent_limit": 50})", fifty},
      {R"({"recent_colors": [null, null, null, null, null]})", std::nullopt},
      {R"({"appearance": "system")" + colours_of, red},
      {R"({"recent_colors": [[255, 0], null, null, null, null, null]})", std::nullopt},
      {R"({"recent_colors": [[256, 0, 0], null, null, null, null, null]})", std::nullopt},
      {R"({"Appearance": "Dark"})", Preferences{}},
      {R"({"appearance": "Dark"})", std::nullopt},
      {R"({"appearance": "dark"})", dark},
      {advanced_shell.file_text(), Preferences{}},
      {R"({"snap": true, "snap": false})", std::nullopt},
      {R"(["light", "fr", "last_document"])", three},
      {R"({"recent_limit": 1.0})", std::nullopt},
      {R"({"recent_limit": -1})", std::nullopt},
      {R"({"recent_limit": "1"})", std::nullopt},
      {R"({"recent_limit": true})", std::nullopt},
      {R"({"snap": 1})", std::nullopt},
      {R"({"output": 18446744073709551616})", std::nullopt},
      {R"({} x)", std::nullopt},
      {" \n\t {} \r\n ", Preferences{}},
      {R"("system")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    auto read = Preferences::from_json(row.text);
    // A row whose outcome is wrong prints the reader's error when there is one; values are
    // compared only when both sides have one.
    EXPECT_EQ(read.has_value(), row.expected.has_value()) << (read ? "" : read.error().text());
    if (read && row.expected) {
      EXPECT_EQ(*read, *row.expected);
    }
  }
}

TEST(PreferencesFile, ArraysOfTheFieldsInOrder) {
  // The default record's values in field order: 25 read, 26 are too many.
  std::vector<std::string> values = {R"("system")", "null", R"("start_screen")", "10", "true",
                                     "[null,null,null,null,null,null]", "false", "false", "false", "true",
                                     "null", "null", "48000", "true", R"("Podcast")", "true", "false", "false",
                                     "false", "false", "false", "120", "4", "0", "false"};
  // The index wraps, so a count of 26 repeats "system" as a surplus last element. A count of 3
  // gives ["system",null,"start_screen"], and the fields left out must take their defaults.
  auto array_of = [&values](std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + values[i % values.size()];
    return text + "]";
  };
  EXPECT_EQ(Preferences::from_json(array_of(25)), Preferences{});
  EXPECT_EQ(Preferences::from_json(array_of(3)), Preferences{});
  EXPECT_FALSE(Preferences::from_json(array_of(26)).has_value());
}

TEST(PreferencesFile, EveryRecordReadsBackAsWritten) {
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937_64 random(20261227);
  auto pick = [&random](std::uint64_t count) { return random() % count; };
  for (int round = 0; round < 300; ++round) {
    Preferences p;
    p.appearance = static_cast<Appearance>(pick(3));
    // One draw in eight leaves the language unset; otherwise a second draw picks one of seven.
    p.language = pick(8) == 7 ? std::nullopt : std::optional(static_cast<Language>(pick(7)));
    p.on_launch = static_cast<OnLaunch>(pick(2));
    // The full 64-bit range is used because from_json does not cap the limit; a cap there would
    // break the round trip.
    p.recent_limit = random();
    p.check_updates = pick(2);
    for (auto& slot : p.recent_colors) {
      // Braces evaluate their elements from left to right, so the three draws land in the same
      // channels with every compiler.
      if (pick(2)) slot = Colour{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                 static_cast<std::uint8_t>(random())};
    }
    p.advanced = pick(2);
    p.welcomed = pick(2);
    p.reduce_motion = pick(2);
    p.show_guides = pick(2);
    if (pick(2)) p.output = random();
    if (pick(2)) p.input = random();
    // The narrowing casts keep the low bits, which spreads the values over the whole range of the
    // field, extremes included.
    p.sample_rate = static_cast<std::uint32_t>(random());
    p.stereo = pick(2);
    p.loudness = static_cast<LoudnessPreset>(pick(5));
    p.snap = pick(2);
    p.ripple = pick(2);
    p.loop_playback = pick(2);
    p.backup_on_save = pick(2);
    p.spectrum = pick(2);
    p.metronome = pick(2);
    p.tempo = static_cast<std::uint16_t>(random());
    p.beats_per_bar = static_cast<std::uint8_t>(random());
    p.count_in = static_cast<std::uint8_t>(random());
    p.monitor = pick(2);
    const std::string text = p.file_text();
    auto read = Preferences::from_json(text);
    ASSERT_TRUE(read.has_value()) << text;
    ASSERT_EQ(*read, p) << text;
  }
}

TEST(AppPreferences, KindsAndShellSettings) {
  Preferences record = custom_record();
  const auto object = share(record);
  // Equality goes by content, not by address: these are two separate objects. Across the two kinds
  // it is false in both directions, even when both hold defaults.
  EXPECT_TRUE(object->equals(*share(record)));
  EXPECT_FALSE(object->equals(*share(Preferences{})));
  EXPECT_FALSE(share(ShellSettings{})->equals(*share(Preferences{})));
  EXPECT_FALSE(share(Preferences{})->equals(*share(ShellSettings{})));
  EXPECT_TRUE(share(ShellSettings{})->equals(*share(ShellSettings{})));

  const ShellSettings shell = object->shell_settings();
  EXPECT_EQ(shell.mode, Mode::Advanced);
  EXPECT_EQ(shell.language, Language::hu);
  EXPECT_EQ(shell.recent_colors, record.recent_colors);

  ShellSettings simple = shell;
  simple.mode = Mode::Simple;
  simple.appearance = Appearance::Light;
  // The edit yields a new object of the same kind: the shell fields come from the argument, with
  // Mode::Simple turned back into advanced = false, while tempo and output are carried over from
  // the old record.
  const auto changed = object->with_shell_settings(simple);
  const auto* as_record = std::get<const Preferences*>(changed->as_any());
  EXPECT_FALSE(as_record->advanced);
  EXPECT_EQ(as_record->appearance, Appearance::Light);
  EXPECT_EQ(as_record->tempo, 65535);
  EXPECT_EQ(as_record->output, UINT64_MAX);

  // Stand-alone settings stay stand-alone; std::get would throw if the kind had changed.
  const auto stand_alone = share(ShellSettings{})->with_shell_settings(simple);
  EXPECT_EQ(*std::get<const ShellSettings*>(stand_alone->as_any()), simple);
}

}  // namespace
}  // namespace shell::prefs
