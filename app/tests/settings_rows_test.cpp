/*
 * Renders the application's settings rows for one page in a harness window and works them through
 * clicks, then compares the labels shown with the preferences stored. Preferences are a global of
 * the harness's application: a test installs them before showing a page, or leaves them out to see
 * the defaults. The devices come from a scripted list that a test can change while a menu is open.
 */
#include "app/settings_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device_key.h"
#include "engine/tests/fake_devices.h"
#include "prefs/preferences.h"
#include "texts/language.h"
#include "ui/element_id.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::app {
namespace {

using shell::prefs::Preferences;

// Describes a device with an output range and no input set here. The stored key is made from the
// uid with "alsa:" in front, so uid "b" is expected as "alsa:b".
engine::testing::FakeDeviceSpec output_device(std::string uid, std::string name) {
  engine::testing::FakeDeviceSpec spec;
  spec.uid = std::move(uid);
  spec.name = std::move(name);
  spec.output_ranges = std::vector<engine::ConfigRange>{{2, engine::SampleFormat::F32, 44100, 48000, std::nullopt}};
  return spec;
}

// The application's rows of one page in the harness window, over a scripted device library.
class SettingsRowsTest : public ::testing::Test {
 protected:
  // The language is shared by the whole process, and the expected labels are the texts of language
  // 0.
  void SetUp() override { l10n::ui_language.store(0); }

  void install(const Preferences& preferences) {
    h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(preferences)});
  }
  Preferences stored() { return Preferences::current(h.app()); }
  void show(std::string page) {
    // The page name is captured by value because the harness may call this again after show has
    // returned. The devices are reached through the fixture, so a later rendering sees the list as
    // it is then.
    h.render([this, page](ui::ViewContext& cx) {
      return ui::div().id("page").flex_col().children(app_settings_rows(page, devices, cx)).into_any_element();
    }, {760, 900});
  }
  static std::string item(const std::string& id, int index) {
    // A menu entry is found by the id of its dropdown and its position, counted from 0.
    return ui::part_id(ui::ElementId("dropdown-menu:" + id), ui::ElementId("item", index)).text();
  }
  // Opens the dropdown, reads entries until a position is missing, and clicks again to close it.
  // The dropdown must be closed at the call, or the first click would close it and the list come
  // back empty.
  std::vector<std::string> menu(const std::string& id) {
    ui::test::click(h, id);
    std::vector<std::string> items;
    for (int i = 0; h.find(item(id, i)); ++i) items.push_back(h.text(item(id, i)));
    ui::test::click(h, id);
    return items;
  }
  // Position of the first entry that starts with a check mark, or -1 when none does.
  static int checked(const std::vector<std::string>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].starts_with("\u2713")) return static_cast<int>(i);
    }
    return -1;
  }

  engine::testing::FakeDeviceLibrary devices;
  ui::test::WidgetHarness h;
};

TEST_F(SettingsRowsTest, WithoutPreferencesTheAudioPageShowsTheDefaults) {
  show("Audio");
  EXPECT_EQ(h.text("output"), "As the system chooses");
  EXPECT_EQ(h.text("input"), "As the system chooses");
  EXPECT_EQ(h.text("rate"), "48 kHz");
  EXPECT_EQ(h.text("loudness"), "Podcast (Apple, Spotify): -16 LUFS");
  EXPECT_EQ(h.text("tempo"), "120");
  EXPECT_EQ(h.text("beats"), "4");
  EXPECT_EQ(h.text("count-in"), "Off");
  EXPECT_TRUE(h.find("monitor"));
}

TEST_F(SettingsRowsTest, AnUnlistedTempoIsAppendedAndChecked) {
  struct Case {
    std::uint16_t tempo;
    std::size_t choices;
    int checked;
  };
  // The menu lists 17 tempos. 120 is at position 6 and 240 at the last, 16, so the list keeps its
  // length. 125 is not among them and is added at the end, which makes 18 entries with the check
  // mark at 17.
  for (const Case& c : {Case{125, 18, 17}, Case{120, 17, 6}, Case{240, 17, 16}}) {
    SCOPED_TRACE(c.tempo);
    Preferences preferences;
    preferences.tempo = c.tempo;
    install(preferences);
    show("Audio");
    EXPECT_EQ(h.text("tempo"), std::to_string(c.tempo));
    const std::vector<std::string> items = menu("tempo");
    EXPECT_EQ(items.size(), c.choices);
    EXPECT_EQ(checked(items), c.checked);
  }
}

TEST_F(SettingsRowsTest, CountInIsShownAtMostTwoBarsAndUnlistedNumbersShowNothing) {
  Preferences preferences;
  // None of the three values is on its list. The count-in of 5 is shown as the largest choice, 2
  // bars, at position 2; 9 beats and 12000 Hz leave their labels empty and no entry checked, where
  // a tempo would have been appended.
  preferences.count_in = 5;
  preferences.beats_per_bar = 9;
  preferences.sample_rate = 12000;
  install(preferences);
  show("Audio");
  EXPECT_EQ(h.text("count-in"), "2 bars");
  EXPECT_EQ(checked(menu("count-in")), 2);
  EXPECT_EQ(h.text("beats"), "");
  EXPECT_EQ(checked(menu("beats")), -1);
  EXPECT_EQ(h.text("rate"), "");
  const std::vector<std::string> rates = menu("rate");
  EXPECT_EQ(checked(rates), -1);
  ASSERT_EQ(rates.size(), 11U);
  EXPECT_EQ(rates[1], "11.0 kHz");
  EXPECT_EQ(rates[3], "22.1 kHz");
}

TEST_F(SettingsRowsTest, SampleRatesReadInKilohertz) {
  // Whole kilohertz have no decimal, other rates are rounded to one: 11025 Hz is 11.025 and reads
  // 11.0, while 22050 Hz is 22.05 and reads 22.1.
  for (const auto& [rate, label] : std::vector<std::pair<std::uint32_t, std::string>>{
           {8000, "8 kHz"}, {11025, "11.0 kHz"}, {22050, "22.1 kHz"}, {44100, "44.1 kHz"}, {176400, "176.4 kHz"},
           {192000, "192 kHz"}}) {
    EXPECT_EQ(sample_rate_label(rate), label);
  }
}

TEST_F(SettingsRowsTest, EachPageHasItsOwnRowsByItsExactName) {
  show("General");
  EXPECT_TRUE(h.find("advanced"));
  show("Editing");
  for (const char* id : {"snap", "ripple", "backup"}) EXPECT_TRUE(h.find(id)) << id;
  EXPECT_FALSE(h.find("advanced"));
  // Page names are compared with their case, so "audio" gets no rows at all, not those of "Audio".
  show("audio");
  EXPECT_EQ(h.text("page"), "");
  EXPECT_FALSE(h.find("output"));
}

TEST_F(SettingsRowsTest, DropdownsAndSwitchesStoreTheirField) {
  show("Audio");
  ui::test::click(h, "tempo");
  // Position 15 is the last but one of the 17 tempos. No preferences are installed here, so the
  // first choice also has to work from the defaults.
  ui::test::click(h, item("tempo", 15));
  EXPECT_EQ(stored().tempo, 220);
  ui::test::click(h, "loudness");
  ui::test::click(h, item("loudness", 2));
  EXPECT_EQ(stored().loudness, shell::prefs::LoudnessPreset::Broadcast);
  ui::test::click(h, "monitor");
  EXPECT_TRUE(stored().monitor);
  // Each row writes its own field into the current preferences; storing a stale copy would have
  // lost the tempo chosen earlier.
  EXPECT_EQ(stored().tempo, 220);
}

TEST_F(SettingsRowsTest, AnUnpluggedDeviceShowsTheSystemsChoiceAndStaysStored) {
  Preferences preferences;
  preferences.output = engine::device_key("alsa:gone");
  install(preferences);
  devices.specs = {output_device("here", "Desk speakers")};
  show("Audio");
  // The label falls back for display only. Showing the page must not overwrite the stored key, or
  // a device unplugged for a moment would be forgotten.
  EXPECT_EQ(h.text("output"), "As the system chooses");
  EXPECT_EQ(stored().output, engine::device_key("alsa:gone"));
  EXPECT_EQ(menu("output"), (std::vector<std::string>{"\u2713As the system chooses", "Desk speakers"}));
}

// A device plugged in between the menu's building and the click must not turn the choice into
// the device now at the clicked position.
TEST_F(SettingsRowsTest, ADeviceChoiceStoresTheDeviceListedWhenTheMenuWasBuilt) {
  devices.specs = {output_device("a", "Headphones"), output_device("b", "Speakers")};
  show("Audio");
  ui::test::click(h, "output");
  // The open menu reads system, Headphones, Speakers, so position 2 is Speakers. Looked up in the
  // new list of system, Dock, Headphones, Speakers, the same position would store Headphones.
  devices.specs.insert(devices.specs.begin(), output_device("c", "Dock"));
  ui::test::click(h, item("output", 2));
  EXPECT_EQ(stored().output, engine::device_key("alsa:b"));
  EXPECT_EQ(h.text("output"), "Speakers");

  ui::test::click(h, "output");
  devices.specs.clear();
  // Position 0 stands for the system's choice and is stored as no key; it works even with the
  // device list emptied under the open menu.
  ui::test::click(h, item("output", 0));
  EXPECT_EQ(stored().output, std::nullopt);
}

}  // namespace
}  // namespace sound_app::app
