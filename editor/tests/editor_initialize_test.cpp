/*
 * Runs `editor_initialize` against fakes and checks what it sets up and what the callbacks it
 * registers do later. The fakes share one log, so the order of calls across preferences, window,
 * views and content can be compared as a single list. They also keep the observers, the tick and
 * the close guard they are given, and a test fires these by hand in place of a real timer or
 * window. The fixture makes the harness window first, because the editor's neighbours need its
 * handle.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/testing/temp_folder.h"
#include "document/unsaved_work.h"
#include "dsp/rack/presets.h"
#include "editor/editor_initialize.h"
#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "engine/tests/fake_devices.h"
#include "speech/jobs/jobs.h"
#include "texts/language.h"
#include "widgets/components/tour/tour.h"

namespace sound_app::editor {
namespace {

using Log = std::vector<std::string>;

// A global whose changes a test triggers with `change`. Each observer has an `alive` flag shared
// with the subscription handed back, and a cleared flag ends its calls while its entry stays in
// the list.
class FakeGlobal final : public ObservableGlobal {
 public:
  FakeGlobal(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  ui::Subscription observe(ChangeObserver observer) override {
    log_.push_back("observe " + name_);
    auto alive = std::make_shared<bool>(true);
    observers_.push_back({alive, std::move(observer)});
    return ui::Subscription(std::move(alive));
  }
  // Runs the observers that are still subscribed; drops those that answer false.
  void change() {
    // Calls the observers in the order they subscribed. An observer must not subscribe to this
    // same global from inside its call, since growing the vector would invalidate the loop.
    for (Observer& observer : observers_) {
      if (*observer.alive && !observer.fn()) *observer.alive = false;
    }
  }
  std::size_t live() const {
    return std::count_if(observers_.begin(), observers_.end(), [](const Observer& o) { return *o.alive; });
  }

 private:
  struct Observer {
    std::shared_ptr<bool> alive;
    ChangeObserver fn;
  };
  Log& log_;
  std::string name_;
  std::vector<Observer> observers_;
};

// Holds one tick and one close guard. Setting up a second editor on the same window replaces both,
// so a test then drives the latest editor.
class FakeWindow final : public WindowTasks {
 public:
  explicit FakeWindow(Log& log) : log_(log) {}
  void spawn_periodic(std::chrono::nanoseconds period, std::function<bool()> tick) override {
    log_.push_back(fmt::format("spawn tick every {} ns", period.count()));
    tick_ = std::move(tick);
  }
  void set_close_guard(std::function<bool()> guard) override {
    log_.push_back("install close guard");
    guard_ = std::move(guard);
  }
  // Runs the tick `count` times or until it stops; returns how many ran on.
  int run_ticks(int count) {
    // The tick that answers false is not counted: if the first one stops, the result is 0. With no
    // tick registered it is also 0.
    int ran = 0;
    while (ran < count && tick_ && tick_()) ++ran;
    return ran;
  }
  // Needs a guard installed by an earlier set-up, as calling an empty `std::function` throws. True
  // means the window may close now.
  bool request_close() { return guard_(); }

 private:
  Log& log_;
  std::function<bool()> tick_;
  std::function<bool()> guard_;
};

// Logs the creation of each view. The start screen and learn panel come back as empty handles,
// while the tour and job registry are real entities, kept here so that a test can check the editor
// holds the same ones.
class FakeViews final : public WindowViews {
 public:
  FakeViews(Log& log, ui::App& app) : log_(log), app_(app) {}
  ui::Entity<shell::home::view::StartScreen> create_start_screen(l10n::TextGetter search_hint) override {
    // Calls the getter at once, so the log holds the hint as it reads during set-up.
    log_.push_back(fmt::format("start screen \"{}\"", search_hint()));
    return {};
  }
  ui::Entity<ui::components::tour::Tour> create_tour() override {
    log_.push_back("tour");
    return tour = app_.new_entity<ui::components::tour::Tour>();
  }
  ui::Entity<shell::learn::LearnPanel> create_learn_panel() override {
    log_.push_back("learn panel");
    return {};
  }
  ui::Entity<doc::jobs::Jobs> create_job_registry() override {
    log_.push_back("job registry");
    return jobs = app_.new_entity<doc::jobs::Jobs>();
  }
  RunningGuide& running_guide() override { return guide; }
  ui::AnyElement render_start_screen(ui::ViewContext&) override { return ui::div().into_any_element(); }
  ui::AnyElement render_learn_panel(ui::ViewContext&) override { return ui::div().into_any_element(); }
  void apply_reduce_motion() override { log_.push_back("reduce motion"); }

  ui::Entity<ui::components::tour::Tour> tour;
  ui::Entity<doc::jobs::Jobs> jobs;
  testing::ScriptedGuide guide;

 private:
  Log& log_;
  ui::App& app_;
};

// Reports fixed counts and logs each question, which shows whether the second count was asked for
// at all.
class FakeContent final : public AppContent {
 public:
  FakeContent(Log& log, std::size_t presets, std::size_t templates)
      : log_(log), presets_(presets), templates_(templates) {}
  std::size_t new_document_preset_count() override {
    log_.push_back("presets asked");
    return presets_;
  }
  std::size_t template_count() override {
    log_.push_back("templates asked");
    return templates_;
  }

 private:
  Log& log_;
  std::size_t presets_;
  std::size_t templates_;
};

class FakeOperations final : public EditorOperations {
 public:
  void rebuild_menu_bar() override { calls.push_back("menus"); }
  void apply_appearance() override { calls.push_back("appearance"); }
  void refresh() override { calls.push_back("refresh"); }
  // Keeps the flag of each tick in order, so that its position in the list tells which tick it
  // was.
  void periodic_update(bool slow) override { ticks.push_back(slow); }

  Log calls;
  std::vector<bool> ticks;
};

// The members depend on their order: the harness comes before the panels and views that use it,
// and the log before the fakes that hold a reference to it.
class EditorSetUp : public ::testing::Test {
 protected:
  void SetUp() override { l10n::ui_language.store(0); }
  void TearDown() override { l10n::ui_language.store(language_); }

  EditorNeighbours neighbours(AppContent* content, bool with_ai) {
    EditorNeighbours n{preferences, with_ai ? &ai : nullptr, window, views, content, operations, folder.path()};
    // The window exists by now because the initialiser of `panels` has rendered an empty view into
    // it.
    n.handle = h.window().handle();
    return n;
  }
  ui::Entity<Editor> set_up(EditorNeighbours& n, shell::prefs::RecentFiles recent = {}) {
    return editor_initialize(h.app(), n, std::move(recent));
  }
  const Editor& read(const ui::Entity<Editor>& editor) { return editor.read(h.app()); }
  // Gives the editor a tab with an unsaved change.
  void add_dirty_tab(const ui::Entity<Editor>& editor) {
    editor.update(h.app(), [](Editor& e, EditorContext&) {
      dsp::AudioBuffer audio;
      audio.channels.emplace_back(10);
      document::Document doc{session::Json::object(), std::nullopt,
                             document::SoundFile{std::make_shared<dsp::AudioBuffer>(audio),
                                                 std::make_shared<const std::vector<session::Marker>>()}};
      // `saved_at` is left as `new_head` makes it, where the clean tabs of the doubles set it to
      // 0. That is what makes this tab count as unsaved.
      e.tabs.push_back(document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(),
                                                       "Take", {}));
    });
  }

  ui::test::Harness h;
  std::shared_ptr<testing::ScriptedPanels> panels = [this] {
    auto scripted = std::make_shared<testing::ScriptedPanels>();
    ui::set_panels(h.app(), scripted);
    h.render([](ui::ViewContext&) { return ui::div().into_any_element(); });
    return scripted;
  }();
  Log log;
  FakeGlobal preferences{log, "preferences"};
  FakeGlobal ai{log, "AI Connect"};
  FakeWindow window{log};
  FakeViews views{log, h.app()};
  FakeOperations operations;
  base::testing::TempFolder folder;

 private:
  // Read while the fixture is constructed, before `SetUp` changes the language, so `TearDown` can
  // restore the earlier one.
  std::uint8_t language_ = l10n::ui_language.load();
};

TEST_F(EditorSetUp, StepsRunInOrder) {
  FakeContent content(log, 3, 1);
  auto n = neighbours(&content, true);
  const auto editor = set_up(n, {.paths = {"/a.wav"}});
  // With 3 presets the template count is never asked for: one non-zero count is enough to choose
  // the longer hint.
  EXPECT_EQ(log, (Log{"observe preferences", "observe preferences", "observe AI Connect",
                      "spawn tick every 40000000 ns", "install close guard", "presets asked",
                      "start screen \"Search tasks, templates and files\"", "reduce motion", "tour",
                      "learn panel", "job registry"}));
  const Editor& e = read(editor);
  // Empty because the fake returned an empty handle; the log above shows that the start screen was
  // requested.
  EXPECT_FALSE(e.start_screen);
  ASSERT_TRUE(e.tour);
  EXPECT_EQ(e.tour, views.tour);
  EXPECT_FALSE(e.learn_panel);
  ASSERT_TRUE(e.job_registry);
  EXPECT_EQ(e.job_registry, views.jobs);
  EXPECT_EQ(e.recent_files.paths, std::vector<std::filesystem::path>{"/a.wav"});
  // One for each "observe" line in the log: two on the preferences and one on AI Connect.
  EXPECT_EQ(e.subscriptions.size(), 3u);
  // 96 MiB, as 96 × 1,048,576 = 100,663,296.
  EXPECT_EQ(e.tile_cache.byte_limit, 100'663'296u);
  EXPECT_EQ(e.tile_cache.used_bytes, 0u);
  EXPECT_EQ(e.tile_cache.generation, 0u);
  EXPECT_TRUE(e.tile_cache.entries.empty());
}

TEST_F(EditorSetUp, PlaceholderAndAiObserverFollowWhatExists) {
  const auto set_up_with = [this](AppContent* content) {
    // The fakes append to the same log, so it is emptied before each set-up and returned as a
    // copy.
    log.clear();
    auto n = neighbours(content, false);
    set_up(n);
    return log;
  };
  FakeContent empty(log, 0, 0);
  // With 0 presets the templates are asked for as well, and only when both counts are 0 does the
  // hint leave templates out.
  const Log with_empty_content = set_up_with(&empty);
  EXPECT_EQ(std::count(with_empty_content.begin(), with_empty_content.end(), "observe AI Connect"), 0);
  EXPECT_NE(std::find(with_empty_content.begin(), with_empty_content.end(), "templates asked"),
            with_empty_content.end());
  const std::string short_text = "start screen \"Search tasks and files\"";
  const std::string full_text = "start screen \"Search tasks, templates and files\"";
  EXPECT_EQ(std::count(with_empty_content.begin(), with_empty_content.end(), short_text), 1);

  FakeContent templates_only(log, 0, 1);
  const Log with_templates = set_up_with(&templates_only);
  EXPECT_EQ(std::count(with_templates.begin(), with_templates.end(), full_text), 1);
  // No content at all is not the same as empty content: it gets the longer hint.
  const Log without_content = set_up_with(nullptr);
  EXPECT_EQ(std::count(without_content.begin(), without_content.end(), full_text), 1);
}

TEST_F(EditorSetUp, EveryTwelfthTickIsFlagged) {
  auto n = neighbours(nullptr, false);
  const auto editor = set_up(n);
  ASSERT_EQ(window.run_ticks(24), 24);
  std::vector<bool> expected(24, false);
  // Indexes from 0: the 12th and 24th ticks.
  expected[11] = expected[23] = true;
  EXPECT_EQ(operations.ticks, expected);
}

// The editor plays through its own links, with or without audio devices, and its tick is the
// play tick: the journal runs among the ticks write the unsaved-work flag.
TEST_F(EditorSetUp, TheTickIsThePlayTickWithOrWithoutDevices) {
  for (const bool with_devices : {false, true}) {
    // Declared before the editor that uses it, so it is destroyed after it.
    engine::testing::FakeDeviceLibrary devices;
    auto n = neighbours(nullptr, false);
    if (with_devices) n.devices = &devices;
    const auto editor = set_up(n);
    ASSERT_NE(read(editor).play_links, nullptr);
    EXPECT_EQ(read(editor).services.playback, &read(editor).play_links->playback);
    add_dirty_tab(editor);
    // The flag is global to the process. It is cleared here and again at the end of the pass, so
    // neither the next pass nor a later test sees an old value.
    document::UNSAVED_WORK.store(false);
    // Eleven ticks leave the flag alone, and the twelfth, the flagged one, writes it for the
    // unsaved tab.
    ASSERT_EQ(window.run_ticks(11), 11);
    EXPECT_FALSE(document::UNSAVED_WORK.load()) << with_devices;
    ASSERT_EQ(window.run_ticks(1), 1);
    EXPECT_TRUE(document::UNSAVED_WORK.load()) << with_devices;
    document::UNSAVED_WORK.store(false);
  }
}

TEST_F(EditorSetUp, ClosingAsksOnlyAboutUnsavedTabs) {
  auto n = neighbours(nullptr, false);
  const auto editor = set_up(n);
  EXPECT_TRUE(window.request_close());
  EXPECT_TRUE(panels->prompts.empty());
  add_dirty_tab(editor);
  // The guard can't wait for an answer, so it refuses the close and the question follows once the
  // app runs.
  EXPECT_FALSE(window.request_close());
  h.run_until_idle();
  ASSERT_EQ(panels->prompts.size(), 1u);
  EXPECT_EQ(panels->prompts[0].message, "Save the changes to “Take”?");
  EXPECT_EQ(h.app().windows().size(), 1u);  // the question was dismissed: nothing closes

  panels->prompt_answers = {1};  // Don't save
  // Refused again, although the scripted answer is ready: the window is closed by the handling of
  // that answer, not by the guard's result.
  EXPECT_FALSE(window.request_close());
  h.run_until_idle();
  EXPECT_TRUE(h.app().windows().empty());
  EXPECT_TRUE(window.request_close());
}

TEST_F(EditorSetUp, PreferenceChangesRebuildMenusAndEmptyTheTileCache) {
  auto n = neighbours(nullptr, true);
  const auto editor = set_up(n);
  editor.update(h.app(), [](Editor& e, EditorContext&) {
    // One 2 × 2 image at 4 bytes a pixel, hence the 16 bytes, gives the cache something to lose.
    const auto owner = std::make_shared<int>(0);
    (void)e.tile_cache.insert({.source = 7}, *ui::Image::from_premultiplied_bgra(2, 2, ui::PixelBytes(16, 0)), 16,
                              owner);
  });
  int notified = 0;
  const ui::Subscription counting = h.app().observe(editor.id(), [&](ui::App&) {
    ++notified;
    return true;
  });
  preferences.change();
  // Checked before the app runs on: these calls are made directly inside `change`, while the
  // notification is looked for after the idle run.
  EXPECT_EQ(operations.calls, (Log{"menus", "appearance"}));
  h.run_until_idle();
  EXPECT_GE(notified, 1);
  EXPECT_TRUE(read(editor).tile_cache.entries.empty());
  EXPECT_EQ(read(editor).tile_cache.used_bytes, 0u);
  // The emptied cache no longer counts the image's bytes, but the image itself is queued for
  // release.
  EXPECT_EQ(read(editor).tile_cache.pending_release.size(), 1u);
  operations.calls.clear();
  ai.change();
  EXPECT_EQ(operations.calls, (Log{"menus", "refresh"}));
}

TEST_F(EditorSetUp, AFreshDataFolderGivesExactlyThePresets) {
  auto n = neighbours(nullptr, false);
  // The temporary editor handle lives until the comparison is done, which keeps the reference from
  // `read` valid.
  EXPECT_EQ(read(set_up(n)).favourites, dsp::builtin_presets());
  auto without_folder = neighbours(nullptr, false);
  without_folder.data_folder.reset();
  EXPECT_EQ(read(set_up(without_folder)).favourites, dsp::builtin_presets());
}

TEST_F(EditorSetUp, UserFavouritesFollowThePresets) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // set-up reads it.
  std::ofstream(folder.path() / "favourites.json")
      << R"({"favourites":[{"name":"Mine","items":[["echo",[]]]}]})";
  auto n = neighbours(nullptr, false);
  const auto editor = set_up(n);
  const Editor& e = read(editor);
  // Six presets at indexes 0 to 5, then the user's own at 6.
  ASSERT_EQ(e.favourites.size(), 7u);
  EXPECT_EQ(e.favourites[6].name, "Mine");
  EXPECT_FALSE(e.favourites[6].preset_id.has_value());
  // The file gives the echo an empty list of values, and loading fills it up to four.
  EXPECT_EQ(e.favourites[6].items[0].values.size(), 4u);  // normalised
}

TEST_F(EditorSetUp, CallbacksDoNothingOnceTheEditorIsGone) {
  auto n = neighbours(nullptr, true);
  auto editor = set_up(n);
  add_dirty_tab(editor);
  // The registrations must not keep the editor alive.
  const ui::WeakEntity<Editor> weak = editor.downgrade();
  // Drops the test's only strong handle. The unsaved tab added before it would make a living
  // editor refuse the close and ask.
  editor = {};
  EXPECT_FALSE(weak.upgrade().has_value());
  preferences.change();
  ai.change();
  // The first tick finds no editor and answers false, so none is counted.
  EXPECT_EQ(window.run_ticks(5), 0);
  EXPECT_TRUE(window.request_close());
  h.run_until_idle();
  EXPECT_TRUE(panels->prompts.empty());
  EXPECT_TRUE(operations.calls.empty());
  EXPECT_TRUE(operations.ticks.empty());
  // Both preference observers have ended, leaving no live subscription behind.
  EXPECT_EQ(preferences.live(), 0u);
}

}  // namespace
}  // namespace sound_app::editor
