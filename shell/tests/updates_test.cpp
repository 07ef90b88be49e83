/*
 * Drives the update schedule and the user's own check through a test harness, with manual clocks
 * and a scripted checker in place of the network. A check starts from a timer or a request, runs
 * the checker in the background, and its outcome then changes the entity's state, the stamp file
 * and the recorded prompts. Most tests set the stamp and the outcomes first, call `set_up`, then
 * move time or send a request. The test at quit uses the real check against a local server
 * instead.
 */
#include "shell/update/updates.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "base/testing/captured_log.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "net/testing/loopback_https_server.h"
#include "prefs/preferences.h"
#include "shell/tests/update_fixtures.h"
#include "shell/update/update_stamp.h"
#include "ui/services/panels.h"
#include "ui/test/harness.h"

namespace shell::update {
namespace {

using namespace std::chrono_literals;
using sound_app::net::UpdateError;

constexpr std::uint64_t kNow = 1'700'000'000;

struct ShownPrompt {
  std::string message;
  std::string detail;
  std::vector<std::string> buttons;
  bool operator==(const ShownPrompt&) const = default;
};

// Stands in for the system's dialogs. It keeps the text of each prompt and answers at once with
// the first button, so no test waits for a click.
struct RecordedPanels final : ui::Panels {
  std::vector<ShownPrompt> prompts;
  void prompt(ui::Window&, ui::Prompt prompt, ui::PromptAnswer answer) override {
    ShownPrompt shown{prompt.message, prompt.detail, {}};
    for (const ui::PromptButton& button : prompt.buttons) {
      shown.buttons.push_back(button.label);
    }
    prompts.push_back(std::move(shown));
    answer(0);
  }
  void open_panel(ui::Window&, ui::OpenPanelOptions, ui::OpenPanelAnswer) override {}
  void save_panel(ui::Window&, ui::SavePanelOptions, ui::SavePanelAnswer) override {}
};

// A checker that answers with the outcomes it is given, in order, and counts its calls.
// With `hold_first`, the first call takes its outcome, then waits until `release_first` is set.
struct FakeChecker {
  // Guards `outcomes`, which a test fills on its own thread while a check may be taking from it in
  // the background.
  std::mutex mutex;
  std::deque<CheckOutcome> outcomes;
  std::atomic<int> calls{0};
  std::atomic<bool> hold_first{false};
  std::atomic<bool> release_first{false};

  Checker checker() {
    return [this](const UpdateConfig&, const UpdateEnvironment&, const std::atomic<bool>*) {
      // An empty queue yields nullopt, the outcome for "no newer version". Tests that queue
      // nothing therefore expect the up-to-date prompt.
      CheckOutcome next = std::nullopt;
      {
        const std::lock_guard lock(mutex);
        if (!outcomes.empty()) {
          next = std::move(outcomes.front());
          outcomes.pop_front();
        }
      }
      // Counted only after the outcome has left the queue: a test that sees `calls` at 1 knows
      // that the next call cannot get the first call's outcome.
      if (++calls == 1 && hold_first) {
        // The stop flag is not looked at here, so a held check keeps running even when it has been
        // replaced. A test that sets `hold_first` must also set `release_first`, or this loop does
        // not end.
        while (!release_first) {
          std::this_thread::sleep_for(1ms);
        }
      }
      return next;
    };
  }
  void then(CheckOutcome outcome) {
    const std::lock_guard lock(mutex);
    outcomes.push_back(std::move(outcome));
  }
};

UpdateOffer offer_of(VersionTriple version) {
  return UpdateOffer{"https://downloads.example/o.tar.gz", std::string(64, 'a'), 10, std::nullopt, version};
}

class UpdatesTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the harness goes before the clock, keys, folder and
  // checker. This order matters: the environment and the checker hold pointers to them, and a
  // check may still be running when the harness is torn down.
  base::testing::TempFolder folder;
  base::testing::ManualClock wall;
  testing::KeyPair pair;
  FakeChecker fake;
  ui::test::Harness h;
  std::shared_ptr<RecordedPanels> panels = std::make_shared<RecordedPanels>();
  int changes = 0;
  ui::Subscription watching;

  void SetUp() override {
    wall.set_wall(std::chrono::system_clock::time_point(std::chrono::seconds(kNow)));
    ui::set_panels(h.app(), panels);
    h.render([](ui::ViewContext&) { return ui::div().into_any_element(); });
    h.app().set_global(MainWindow{h.window().handle()});
  }

  // Both kinds of environment have the same keys, folders and clock; `checks` changes nothing but
  // the feed, so a difference between two tests comes from the feed alone.
  std::shared_ptr<UpdateEnvironment> environment(bool checks = true) {
    auto made = std::make_shared<UpdateEnvironment>(testing::test_environment());
    made->update_feed = [checks] { return checks ? std::string("https://updates.example/feed.json") : std::string(); };
    made->key_list = [this] { return pair.key_line("release"); };
    made->data_folder = folder.path() / "data";
    made->temp_folder = [this] { return folder.path() / "tmp"; };
    made->clock = &wall;
    return made;
  }

  void set_up(bool checks = true) {
    set_up_updates(h.app(), environment(checks), fake.checker());
    // The entity is reached through the global that `set_up_updates` installs, so watching can
    // begin only after that call. Notifications sent during the setup itself are not in `changes`.
    watching = h.app().observe(entity().id(), [this](ui::App&) { return ++changes, true; });
    h.run_until_idle();
  }

  ui::Entity<Updates> entity() { return h.app().global<UpdatesHandle>().entity; }
  const UpdateState& state() { return entity().read(h.app()).state(); }
  void stamp(std::uint64_t last_check) { write_stamp(folder.path() / "data", last_check); }
  std::uint64_t stamp_now() { return read_stamp(folder.path() / "data"); }
  void request() {
    on_check_for_updates(h.app());
    h.run_until_idle();
  }
  // Moves the framework's clock and the wall clock together.
  void advance(std::chrono::seconds step) {
    // The wall clock goes first because timers fire inside `h.advance` and read the wall time. In
    // the other order, a check that is due after 8 seconds would still see, and stamp, the time
    // before the step.
    wall.advance(step);
    h.advance(step);
  }
};

const ShownPrompt kUpToDate{"Orvandel is up to date", "Version 1.2.1 is the newest one.", {"OK"}};
const ShownPrompt kFailed{"Couldn’t check for updates", "Check your internet connection and try again.", {"OK"}};
const ShownPrompt kNotChecked{"This version doesn’t check for updates.", "", {"OK"}};

TEST_F(UpdatesTest, ABuildWithoutConfigurationNeverChecks) {
  // Captures from the lowest level up, so the empty log below means that not even a trace line was
  // written.
  const base::testing::CapturedLog log(base::log::Level::Trace);
  set_up(false);
  EXPECT_FALSE(entity().read(h.app()).has_schedule());
  advance(2 * 86'400s);
  request();
  request();
  EXPECT_EQ(fake.calls, 0);
  EXPECT_EQ(panels->prompts, (std::vector<ShownPrompt>{kNotChecked, kNotChecked}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "update-check.json"));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(state(), UpdateState(Idle{}));
}

TEST_F(UpdatesTest, LeftoverFoldersAreClearedAtLaunchOnlyWithAConfiguration) {
  for (const bool checks : {false, true}) {
    ui::test::Harness harness;
    const std::filesystem::path leftover = folder.path() / "tmp" / "zorvik-sound-update-0123456789abcdef";
    std::filesystem::create_directories(leftover / "inner");
    const auto old = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - 1h);
    const timespec times[2] = {{old, 0}, {old, 0}};
    // The time is set after `inner` has been created, since adding an entry to a folder renews its
    // modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), times, 0), 0);
    auto made = environment(checks);
    // The folder's time comes from the real clock, so its age has to be measured with the real
    // clock as well. Against the manual clock, which stands at `kNow`, an hour old would mean
    // nothing.
    made->clock = &base::system_clock();
    set_up_updates(harness.app(), made, fake.checker());
    harness.run_until_idle();
    EXPECT_EQ(std::filesystem::exists(leftover), !checks) << checks;
    EXPECT_EQ(harness.app().global<UpdatesHandle>().entity.read(harness.app()).has_schedule(), checks);
  }
}

TEST_F(UpdatesTest, TheFirstDecisionComesAfterEightSecondsFromTheStamp) {
  struct Row {
    std::string name;
    std::optional<std::string> file;
    bool due;
  };
  // A stamp is due from exactly 86'400 seconds on; 86'399 is not. Text that cannot be read counts
  // as 0, which is long past, while a stamp in the future counts as fresh.
  const Row rows[] = {
      {"missing", std::nullopt, true},
      {"empty", "", true},
      {"malformed", "{\"last_check\": }", true},
      {"a day old", stamp_text(kNow - 86'400), true},
      {"a second short of a day", stamp_text(kNow - 86'399), false},
      {"in the future", stamp_text(kNow + 10), false},
  };
  for (const Row& row : rows) {
    base::testing::TempFolder data;
    ui::test::Harness harness;
    FakeChecker checker;
    auto made = environment();
    made->data_folder = data.path();
    if (row.file) {
      std::ofstream(data.path() / "update-check.json") << *row.file;
    }
    set_up_updates(harness.app(), made, checker.checker());
    harness.run_until_idle();
    // Only the harness's clock moves here; `wall` stays at `kNow`. If both moved, the stamp that
    // is 86'399 seconds old would be 86'407 seconds old at the decision, and due.
    harness.advance(7s);
    EXPECT_EQ(checker.calls, 0) << row.name;
    harness.advance(1s);
    EXPECT_EQ(checker.calls, row.due ? 1 : 0) << row.name;
  }
}

TEST_F(UpdatesTest, AFailedAutomaticCheckWritesNoStampAndIsTriedAnHourLater) {
  const base::testing::CapturedLog log;
  // One failure is queued and nothing after it, so the second check finds the queue empty and
  // succeeds.
  fake.then(std::unexpected(UpdateError::network("Connection refused")));
  set_up();
  advance(8s);
  EXPECT_EQ(fake.calls, 1);
  EXPECT_EQ(stamp_now(), 0u);
  EXPECT_EQ(state(), UpdateState(Idle{}));
  EXPECT_EQ(log.lines, std::vector<std::string>{"[WARN shell::update] update check failed: network: Connection refused"});
  EXPECT_TRUE(panels->prompts.empty());
  advance(3'599s);
  EXPECT_EQ(fake.calls, 1);
  advance(1s);
  EXPECT_EQ(fake.calls, 2);
  // The success came at 8 + 3'599 + 1 = 3'608 seconds after `kNow`, and the stamp holds that time,
  // not the time of the failed attempt.
  EXPECT_EQ(stamp_now(), kNow + 3'608);
  advance(3'600s);
  EXPECT_EQ(fake.calls, 2) << "the stamp is less than a day old";
}

TEST_F(UpdatesTest, TheSettingOffStopsOnlyTheAutomaticCheck) {
  prefs::ShellSettings off;
  off.check_updates = false;
  // Installed before `set_up`, so the schedule meets the setting from its first decision on.
  h.app().set_global(prefs::PreferencesGlobal{prefs::share(off)});
  set_up();
  advance(2 * 86'400s);
  EXPECT_EQ(fake.calls, 0);
  request();
  EXPECT_EQ(fake.calls, 1);
  EXPECT_EQ(panels->prompts, std::vector<ShownPrompt>{kUpToDate});
}

TEST_F(UpdatesTest, AUserCheckAnswersOnceAndRenewsTheStamp) {
  stamp(kNow);  // no automatic check today
  set_up();
  on_check_for_updates(h.app());
  // Sent before the event loop has run: the second request joins the check of the first, giving
  // one call and one prompt for both.
  on_check_for_updates(h.app());
  h.run_until_idle();
  EXPECT_EQ(fake.calls, 1);
  EXPECT_EQ(panels->prompts, std::vector<ShownPrompt>{kUpToDate});
  EXPECT_EQ(stamp_now(), kNow);
  EXPECT_EQ(state(), UpdateState(Idle{}));
  EXPECT_GE(changes, 2) << "Checking, then Idle";
}

TEST_F(UpdatesTest, AUserCheckThatFailsSaysSo) {
  stamp(kNow);
  fake.then(std::unexpected(UpdateError::server_status(500)));
  set_up();
  request();
  EXPECT_EQ(panels->prompts, std::vector<ShownPrompt>{kFailed});
  EXPECT_EQ(stamp_now(), kNow);
}

TEST_F(UpdatesTest, AnOfferIsKeptAndShownOnlyToTheUserWhoAsked) {
  fake.then(offer_of({1, 2, 2}));
  fake.then(offer_of({1, 3, 0}));
  set_up();
  advance(8s);
  EXPECT_EQ(state(), UpdateState(Available{offer_of({1, 2, 2})}));
  EXPECT_TRUE(panels->prompts.empty());
  // A request made while an offer is already held checks again instead of showing the kept one, so
  // 1.3.0 replaces 1.2.2.
  request();
  EXPECT_EQ(state(), UpdateState(Available{offer_of({1, 3, 0})}));
  EXPECT_EQ(panels->prompts, (std::vector<ShownPrompt>{{"Orvandel 1.3.0 is available", "", {"OK"}}}));
}

TEST_F(UpdatesTest, ARequestDuringAnAutomaticCheckGetsItsAnswer) {
  set_up();
  // `advance` is not used here because the check has to be caught between its start and its
  // result. Running only the due timers leaves the state at Checking when the request comes in.
  wall.advance(8s);
  h.clock().advance(8s);
  h.app().run_due_timers();  // the schedule starts its check
  EXPECT_EQ(state(), UpdateState(Checking{}));
  request();
  // Still one call: the request attaches to the running check, which would otherwise have ended
  // without a prompt.
  EXPECT_EQ(fake.calls, 1);
  EXPECT_EQ(panels->prompts, std::vector<ShownPrompt>{kUpToDate});
}

TEST_F(UpdatesTest, AReplacedCheckNeverAppliesItsResult) {
  stamp(kNow);
  fake.hold_first = true;
  fake.then(offer_of({9, 0, 0}));
  set_up();
  const auto start = [&] {
    entity().update(h.app(), [](Updates& updates, ui::Context<Updates>& cx) { updates.start_check(false, cx); });
    // Runs only the posted work. `run_until_idle` would wait for background work, and the first
    // check is held until the test releases it.
    h.app().run_posted();
  };
  start();
  // Waits until the first check has taken the 9.0.0 offer. Without this the second check might
  // take it, and the offer would then rightly be applied.
  while (fake.calls == 0) {
    std::this_thread::sleep_for(1ms);
  }
  start();  // replaces the first check, which still runs
  fake.release_first = true;
  h.run_until_idle();
  // The second check got the empty queue's answer, so Idle is its result, whichever of the two
  // ended last.
  EXPECT_EQ(fake.calls, 2);
  EXPECT_EQ(state(), UpdateState(Idle{})) << "the first check's offer is dropped";

  entity().update(h.app(), [](Updates& updates, ui::Context<Updates>& cx) {
    updates.start_check(false, cx);
    // Hands in a result directly under generation 0, older than that of the check just started. It
    // must neither store the 8.0.0 offer nor end the running check.
    updates.apply_check_result(0, CheckOutcome(offer_of({8, 0, 0})), cx);
  });
  EXPECT_EQ(state(), UpdateState(Checking{})) << "an earlier generation's result";
  h.run_until_idle();
}

TEST_F(UpdatesTest, WithoutAReachableMainWindowNothingIsShown) {
  stamp(kNow);
  set_up();
  // There are two ways to have no window: a global without a handle, and the handle of a window
  // that has closed. Neither starts a check; the second is also expected to log one warning.
  h.app().set_global(MainWindow{});
  request();
  EXPECT_EQ(fake.calls, 0);

  const base::testing::CapturedLog log;
  h.app().set_global(MainWindow{h.window().handle()});
  h.window().close();
  h.run_until_idle();
  request();
  EXPECT_EQ(fake.calls, 0);
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "[WARN shell::update] checking for updates found no main window: window not found"});
  EXPECT_TRUE(panels->prompts.empty());
}

TEST_F(UpdatesTest, AUserCheckEndingAfterTheWindowClosedStillApplies) {
  stamp(kNow);
  fake.then(offer_of({1, 2, 2}));
  set_up();
  on_check_for_updates(h.app());
  // Starts the check but leaves its result waiting, so that the window closes between the two. The
  // offer is still stored, and only the prompt is left out.
  h.app().run_posted();
  EXPECT_EQ(state(), UpdateState(Checking{}));
  h.window().close();
  h.run_until_idle();
  EXPECT_EQ(state(), UpdateState(Available{offer_of({1, 2, 2})}));
  EXPECT_TRUE(panels->prompts.empty());
}

// The application quits while a check waits on a server that sent the start of its answer and
// then nothing more: the quit step ends the check's transfer, so the application, which waits
// for its background work before it goes, goes without waiting for the network to give up.
TEST(UpdatesAtQuit, TheQuitStepEndsARunningCheckBeforeTheApplicationGoes) {
  sound_app::net::testing::clear_proxy_environment();
  sound_app::net::testing::LoopbackHttpsServer server;
  // The answer announces 4096 bytes and stops after 16, so the transfer can end only by being
  // cancelled or by timing out.
  server.route("/feed", sound_app::net::testing::Route::answer(std::string(4096, ' ')).stalling_after(16));
  const testing::KeyPair pair;
  const base::testing::TempFolder folder;
  const std::shared_ptr<UpdateEnvironment> environment = testing::checking_environment(pair);
  environment->update_feed = [url = server.url("/feed")] { return url; };
  environment->ca_file = server.ca_file();
  environment->data_folder = folder.path() / "data";
  environment->temp_folder = [tmp = folder.path() / "tmp"] { return tmp; };
  // Written by the check's thread; read once the application has gone.
  const auto outcome = std::make_shared<std::optional<CheckOutcome>>();
  {
    ui::test::Harness h;
    // Wraps the real check to keep a copy of its outcome, because the entity that receives it is
    // gone by the time the test looks.
    set_up_updates(h.app(), environment,
                   [outcome](const UpdateConfig& config, const UpdateEnvironment& checked, const std::atomic<bool>* stop) {
                     *outcome = check_for_update(config, checked, stop);
                     return **outcome;
                   });
    h.app().global<UpdatesHandle>().entity.update(
        h.app(), [](Updates& updates, ui::Context<Updates>& cx) { updates.start_check(false, cx); });
    while (server.requests("/feed") == 0 && h.app().background_in_flight() > 0) std::this_thread::sleep_for(1ms);
    // Has to come before the closing brace: destroying the harness waits for the check's thread.
    stop_update_check(h.app());
  }
  ASSERT_TRUE(outcome->has_value());
  EXPECT_EQ(**outcome, CheckOutcome(std::unexpected(UpdateError::cancelled())));
}

TEST(UpdateLogTextTest, OutsideTextStaysOnOneLine) {
  EXPECT_EQ(check_failure_log_text(UpdateError::not_readable("unknown field `a\nb\x1b`")),
            "update check failed: the update information is not readable: unknown field `a\\nb\\u{1b}`");
  EXPECT_EQ(check_failure_log_text(UpdateError::not_readable("format 2")),
            "update check failed: the update information is not readable: format 2");
}

}  // namespace
}  // namespace shell::update
