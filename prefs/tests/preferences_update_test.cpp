/*
 * Follows a preferences change through the app and checks its effects: saves, global replacements,
 * the appearance and mode settings, redraws, the language byte and the reduce-motion flag. The
 * fixture records these through a saver sink and global observers, and its update helper runs one
 * edit, waits for it to settle and returns the tally. Since notifications arrive only once the app
 * is idle and saves only after a flush, both waits must come before the counters are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "prefs/preferences_saver.h"
#include "prefs/preferences_update.h"
#include "texts/language.h"
#include "texts/system_language.h"
#include "ui/kit/animation.h"
#include "ui/services/system_services.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"
#include "widgets/mode.h"

namespace shell::prefs {
namespace {

// Desktop services that do nothing, except for an accessibility answer the test can switch.
struct System final : ui::SystemServices {
  bool reduces_motion = false;
  std::string clipboard_text() override { return {}; }
  void set_clipboard_text(const std::string&) override {}
  void open_url(const std::string&) override {}
  void reveal(const std::filesystem::path&) override {}
  void open_folder(const std::filesystem::path&) override {}
  bool reduce_motion_requested() override { return reduces_motion; }
};

// Counts what an update does.
struct UpdateFixture : ::testing::Test {
  // Before the harness, so that they outlive the saver its app holds.
  std::vector<std::string> saved;
  // Guards saved, since the sink may run on another thread than the test body.
  std::mutex saved_mutex;
  ui::test::Harness h;
  std::shared_ptr<System> system = std::make_shared<System>();
  int replacements = 0;
  int appearance_sets = 0;
  int mode_sets = 0;
  std::vector<ui::Subscription> observers;

  void SetUp() override {
    ui::set_system_services(h.app(), system);
    install_preferences_saver(h.app(), [this](const std::string& text) {
      std::lock_guard lock(saved_mutex);
      saved.push_back(text);
    });
    h.render([](ui::ViewContext&) { return ui::div().into_any_element(); });
    observers.push_back(h.app().observe_global<PreferencesGlobal>([this](ui::App&) { return ++replacements, true; }));
    observers.push_back(h.app().observe_global<ui::AppearanceSetting>([this](ui::App&) { return ++appearance_sets, true; }));
    observers.push_back(h.app().observe_global<ui::UiMode>([this](ui::App&) { return ++mode_sets, true; }));
    l10n::ui_language = 200;  // a byte no update writes, to see whether one did
  }

  // Installs `record` without counting it.
  void install(Preferences record) {
    // Setting the global directly goes round update_preferences, so nothing is saved. The
    // observers must run before the counters are cleared, or this replacement would be counted in
    // the next update.
    h.app().set_global(PreferencesGlobal{share(std::move(record))});
    h.run_until_idle();
    replacements = appearance_sets = mode_sets = 0;
  }

  // Compared as a whole, so each expectation also states what must not have happened. The order is
  // saves, replacements, appearance sets, mode sets, redrawn, language: {1, 1, 0, 0, true, 200} is
  // a saved and redrawn change that touched no other setting.
  struct Counts {
    std::size_t saves;
    int replacements, appearance, mode;
    bool redrawn;
    std::uint8_t language;
    bool operator==(const Counts&) const = default;
  };
  Counts update(const std::function<void(Preferences&)>& edit) {
    const std::uint64_t frames = h.redraw_count();
    update_preferences(h.app(), edit);
    h.run_until_idle();
    // The flush must come before the lock: the sink takes the same mutex, so waiting for it while
    // holding the lock would block both.
    flush_preferences_saves(h.app());
    std::lock_guard lock(saved_mutex);
    // Each exchange reads a counter and resets it, so successive calls in one test report only
    // their own effects.
    return Counts{std::exchange(saved, {}).size(), std::exchange(replacements, 0), std::exchange(appearance_sets, 0),
                  std::exchange(mode_sets, 0), h.redraw_count() > frames,
                  l10n::ui_language.exchange(200)};
  }
};

// Must equal the value that SetUp and update put into the language byte, and must differ from each
// Language value.
constexpr std::uint8_t kUntouched = 200;

TEST_F(UpdateFixture, EachChangeAppliesOnlyWhatItChanged) {
  install(Preferences{});
  // An edit that leaves the record equal stops early: no save, no replacement, no redraw.
  EXPECT_EQ(update([](Preferences&) {}), (Counts{0, 0, 0, 0, false, kUntouched}));
  EXPECT_EQ(update([](Preferences& p) { p.tempo = 90; }), (Counts{1, 1, 0, 0, true, kUntouched}));
  EXPECT_EQ(Preferences::current(h.app()).tempo, 90);
  EXPECT_EQ(update([](Preferences& p) { p.appearance = Appearance::Dark; }), (Counts{1, 1, 1, 0, true, kUntouched}));
  EXPECT_EQ(update([](Preferences& p) { p.advanced = true; }), (Counts{1, 1, 0, 1, true, kUntouched}));
  EXPECT_TRUE(ui::is_advanced_mode(h.app()));

  // A chosen language is written as its own byte; clearing the choice afterwards falls back to the
  // detected system language.
  EXPECT_EQ(update([](Preferences& p) { p.language = Language::de; }),
            (Counts{1, 1, 0, 0, true, static_cast<std::uint8_t>(Language::de)}));
  const auto system_language = static_cast<std::uint8_t>(ui::detect_system_language());
  EXPECT_EQ(update([](Preferences& p) { p.language.reset(); }), (Counts{1, 1, 0, 0, true, system_language}));
  // With no language chosen, an unrelated edit must not write the system language again, so the
  // byte stays at 200.
  EXPECT_EQ(update([](Preferences& p) { p.snap = false; }), (Counts{1, 1, 0, 0, true, kUntouched}));
  EXPECT_EQ(update([](Preferences& p) { p.language = Language::fr; }),
            (Counts{1, 1, 0, 0, true, static_cast<std::uint8_t>(Language::fr)}));
}

// The flag is the preference or the system setting, so switching the preference off clears it only
// when the system does not ask for it either.
TEST_F(UpdateFixture, ReduceMotionCanOnlyBeAdded) {
  install(Preferences{});
  system->reduces_motion = true;
  // Changing the fake system setting notifies nobody; the flag follows only when it is recomputed,
  // here by a direct call.
  reduce_motion_enabled(h.app());
  EXPECT_TRUE(ui::kit::reduce_motion(h.app()));

  const Counts saved_and_redrawn{1, 1, 0, 0, true, kUntouched};
  EXPECT_EQ(update([](Preferences& p) { p.reduce_motion = true; }), saved_and_redrawn);
  EXPECT_TRUE(ui::kit::reduce_motion(h.app()));
  EXPECT_EQ(update([](Preferences& p) { p.reduce_motion = false; }), saved_and_redrawn);
  EXPECT_TRUE(ui::kit::reduce_motion(h.app()));  // the system still asks for it

  // The flag is still on from before. The next two updates recompute it: first the preference
  // alone holds it on, then neither side does.
  system->reduces_motion = false;
  EXPECT_EQ(update([](Preferences& p) { p.reduce_motion = true; }), saved_and_redrawn);
  EXPECT_TRUE(ui::kit::reduce_motion(h.app()));
  EXPECT_EQ(update([](Preferences& p) { p.reduce_motion = false; }), saved_and_redrawn);
  EXPECT_FALSE(ui::kit::reduce_motion(h.app()));
}

TEST_F(UpdateFixture, SetModeAndTheKindsOfObjects) {
  Preferences advanced;
  advanced.advanced = true;
  install(advanced);
  // Asking for the mode already in force must not replace the object.
  Preferences::set_mode(Mode::Advanced, h.app());
  h.run_until_idle();
  EXPECT_EQ(replacements, 0);

  // Without an application record the shell works on stand-alone settings.
  h.app().set_global(PreferencesGlobal{});
  h.run_until_idle();
  replacements = mode_sets = 0;
  // With no object installed, the change starts from default shell settings and installs those,
  // not an application record.
  Preferences::set_mode(Mode::Advanced, h.app());
  h.run_until_idle();
  EXPECT_EQ(replacements, 1);
  EXPECT_EQ(mode_sets, 1);
  const auto installed = installed_preferences(h.app());
  ASSERT_TRUE(std::holds_alternative<const ShellSettings*>(installed->as_any()));
  flush_preferences_saves(h.app());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], std::get<const ShellSettings*>(installed->as_any())->file_text());
  // Reading the application's fields from stand-alone settings gives a default record, so the
  // advanced mode just set does not appear in it.
  EXPECT_EQ(Preferences::current(h.app()), Preferences{});

  // An application record replacing stand-alone settings always counts as a change.
  replacements = 0;
  // Both objects carry the same shell settings, so only the difference in kind can make this count
  // as a change.
  Preferences::update(installed, share(Preferences{}.with_shell_settings(installed->shell_settings())), h.app());
  h.run_until_idle();
  EXPECT_EQ(replacements, 1);
}

TEST_F(UpdateFixture, ObserversRunAfterTheEventThatUpdated) {
  install(Preferences{});
  // Starts at -1, so that the 0 expected later also proves the closure ran.
  int seen_inside = -1;
  h.app().update([&](ui::App& app) {
    update_preferences(app, [](Preferences& p) { p.metronome = true; });
    // Still inside the outer app update, where the observer's notification is queued but not yet
    // delivered.
    seen_inside = replacements;
  });
  h.run_until_idle();
  EXPECT_EQ(seen_inside, 0);
  EXPECT_EQ(replacements, 1);
}

TEST_F(UpdateFixture, AccessReadsAndChangesTheSameGlobal) {
  install_preferences_access(h.app());
  const PreferencesAccess& access = h.app().global<PreferencesAccess>();
  Preferences record = access.read(h.app());
  EXPECT_EQ(record, Preferences{});
  // The record is a copy; the installed preferences change only when it is handed to
  // access.update.
  record.ripple = true;
  access.update(record, h.app());
  h.run_until_idle();
  EXPECT_TRUE(Preferences::current(h.app()).ripple);
  EXPECT_EQ(replacements, 1);
}

}  // namespace
}  // namespace shell::prefs
