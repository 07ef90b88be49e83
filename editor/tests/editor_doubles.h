#pragma once

// Test doubles of the services the editor's documents use, and an editor entity on the
// harness's window with them installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "actions/key_contexts.h"
#include "audio/media_cache.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "document/history/document_tab.h"
#include "document/journal/journal.h"
#include "editor/area/wave_summary.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/play/editor_play.h"
#include "texts/language.h"
#include "ui/kit/root.h"
#include "ui/services/panels.h"
#include "ui/test/harness.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor {

inline void PrintTo(const Toast& toast, std::ostream* out) {
  *out << (toast.error ? "error \"" : "notice \"") << toast.message << '"';
}

}  // namespace sound_app::editor

namespace sound_app::editor::testing {

// Answers prompts and panels from scripts, in order; an empty script answers "dismissed".
class ScriptedPanels final : public ui::Panels {
 public:
  void prompt(ui::Window&, ui::Prompt prompt, ui::PromptAnswer answer) override {
    prompts.push_back(std::move(prompt));
    answer(next(prompt_answers));
  }
  void open_panel(ui::Window&, ui::OpenPanelOptions options, ui::OpenPanelAnswer answer) override {
    open_options.push_back(std::move(options));
    answer(next(open_answers));
  }
  void save_panel(ui::Window&, ui::SavePanelOptions options, ui::SavePanelAnswer answer) override {
    save_options.push_back(std::move(options));
    answer(next(save_answers));
  }

  std::deque<std::optional<std::size_t>> prompt_answers;
  std::deque<std::optional<std::vector<std::filesystem::path>>> open_answers;
  std::deque<std::optional<std::filesystem::path>> save_answers;
  std::vector<ui::Prompt> prompts;
  std::vector<ui::OpenPanelOptions> open_options;
  std::vector<ui::SavePanelOptions> save_options;

 private:
  template <class T>
  static std::optional<T> next(std::deque<std::optional<T>>& script) {
    if (script.empty()) return std::nullopt;
    std::optional<T> answer = std::move(script.front());
    script.pop_front();
    return answer;
  }
};

class RecordedNotices final : public NoticeSink {
 public:
  void show_toast(Toast toast) override { shown.push_back(std::move(toast)); }
  std::vector<Toast> shown;
};

// Logs every playback call in order; the player exists when `has_player`.
class LoggedPlayback final : public Playback, public Player {
 public:
  void stop_all(EditorContext&) override { log.push_back("stop all"); }
  void finish_take(EditorContext&) override { log.push_back("finish take"); }
  Player* player() override { return has_player ? this : nullptr; }
  void prepare_playback(EditorContext&) override { log.push_back("prepare"); }
  void update_loop(EditorContext&) override { log.push_back("update loop"); }
  bool stop() override {
    log.push_back("stop");
    return stop_accepted;
  }
  void pump() override { log.push_back("pump"); }
  bool playing() const override { return is_playing; }

  std::vector<std::string> log;
  bool has_player = true;
  bool stop_accepted = true;
  bool is_playing = false;
};

class LoggedShell final : public DocumentShell {
 public:
  void add_recent_file(const std::filesystem::path& path) override { recents.push_back(path); }
  void mark_lesson_step(std::string_view step) override { lessons.emplace_back(step); }
  void finish_tour() override { ++tours_finished; }
  void focus_start_screen() override { ++start_screen_focused; }
  void start_tour(TaskTour tour) override { tours.push_back(std::move(tour)); }

  std::vector<std::filesystem::path> recents;
  std::vector<std::string> lessons;
  int tours_finished = 0;
  int start_screen_focused = 0;
  std::vector<TaskTour> tours;
};

// Counts the summaries it builds (on background threads) and notes the buffer of the last.
class CountingSummaries final : public SummaryBuilder {
 public:
  SharedSummary build(std::shared_ptr<const dsp::AudioBuffer> audio) override {
    last_source = audio.get();
    ++builds;
    // An empty summary, which the wave area passes over for the samples.
    return std::make_shared<const WaveSummary>();
  }
  std::atomic<int> builds = 0;
  std::atomic<const dsp::AudioBuffer*> last_source = nullptr;
};

// Holds a media cache's lock on a thread of its own, as a render does, until released.
class CacheHeldElsewhere {
 public:
  explicit CacheHeldElsewhere(std::shared_ptr<audio::MediaCache> cache)
      : holder_([cache, locked = &locked_, release = release_.get_future()]() mutable {
          auto maps = cache->lock();
          locked->set_value();
          release.wait();
        }) {
    locked_.get_future().wait();
  }
  ~CacheHeldElsewhere() { release(); }
  void release() {
    if (!holder_.joinable()) return;
    release_.set_value();
    holder_.join();
  }

 private:
  std::promise<void> locked_;
  std::promise<void> release_;
  std::thread holder_;
};

// A clean, unsaved single file of these samples and markers.
inline document::DocumentTab tab_of(dsp::AudioBuffer audio, std::vector<session::Marker> markers = {},
                                    std::string name = "a.wav") {
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{std::make_shared<const dsp::AudioBuffer>(std::move(audio)),
                                             std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), std::move(name), {});
  tab.history.saved_at = 0;
  return tab;
}

// A single file of `frames` silent frames, clean unless `dirty`.
inline document::DocumentTab file_tab(std::size_t frames, std::string name = "a.wav", bool dirty = false,
                                      std::optional<std::filesystem::path> path = std::nullopt,
                                      std::uint32_t rate = 48000) {
  auto audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(rate, 1, frames));
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>()}};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::move(path), document::SaveFormat::unset(), std::move(name), {});
  if (!dirty) tab.history.saved_at = 0;
  return tab;
}

// A clean session tab with the given tracks (ids from 1) and no clips.
inline document::DocumentTab session_tab(std::size_t tracks = 1, std::string name = "s.zsound") {
  session::Session s = session::Session::create(48000);
  for (std::size_t i = 0; i < tracks; ++i) {
    session::Track track;
    track.id = *s.take_next_id();
    track.name = "Track";
    s.tracks.push_back(track);
  }
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  document::DocumentTab tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(),
                                                              std::move(name), {});
  tab.history.saved_at = 0;
  return tab;
}

// A running guide with the title and steps that a test sets; `finish` ends it.
class ScriptedGuide final : public RunningGuide {
 public:
  std::optional<std::string> current_id() const override {
    return running ? std::optional<std::string>("step") : std::nullopt;
  }
  std::string title() const override { return guide_title; }
  std::vector<GuideStep> steps() const override { return guide_steps; }
  void finish(ui::App&) override {
    running = false;
    ++finished;
  }
  std::string guide_title = "Guide";
  std::vector<GuideStep> guide_steps = {{"one", false}};
  bool running = true;
  int finished = 0;
};

// A clip of medium 1.
inline session::Clip media_clip(std::uint64_t id, std::uint64_t start, std::uint64_t length) {
  session::Clip clip;
  clip.id = id;
  clip.media = 1;
  clip.start = start;
  clip.length = length;
  return clip;
}

// A clean session at 48 kHz with a track of `kind` per entry (ids from 7) holding its clips, and
// medium 1, ten seconds long, listed as missing so that nothing loads.
inline document::DocumentTab session_of_clips(std::vector<std::vector<session::Clip>> tracks,
                                              session::TrackKind kind = session::TrackKind::Dialogue) {
  session::Session s = session::Session::create(48000);
  session::MediaRef media;
  media.id = 1;
  media.path = "/media/voice.wav";
  media.sample_rate = 48000;
  media.channels = 1;
  media.frames = 480000;
  s.media.push_back(media);
  std::uint64_t id = 7;
  for (auto& clips : tracks) {
    session::Track track;
    track.id = id++;
    track.kind = kind;
    track.clips = session::SharedList<session::Clip>(std::move(clips));
    s.tracks.push_back(std::move(track));
  }
  s.next_id = 100;
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s", {});
  tab.history.saved_at = 0;
  tab.missing_media = {1};
  return tab;
}

// The labels of a tab's history steps, oldest first.
inline std::vector<std::string> step_labels(const document::DocumentTab& tab) {
  std::vector<std::string> labels;
  for (const auto& step : tab.history.steps) labels.emplace_back(step.label.text());
  return labels;
}

// Where a file's markers start, in their order.
inline std::vector<std::uint64_t> marker_starts(const document::SoundFile& file) {
  std::vector<std::uint64_t> starts;
  for (const session::Marker& marker : *file.markers) starts.push_back(marker.start);
  return starts;
}

// A request for a 440 Hz tone at -6 dB lasting `seconds`.
inline sheets::GenerateRequest tone_request(float seconds) {
  sheets::GenerateRequest request;
  request.kind = 0;
  request.frequency = 440.0f;
  request.level = -6.0f;
  request.seconds = seconds;
  return request;
}

// A session's reference to a media file of that length and rate.
inline session::MediaRef media_ref(std::uint64_t id, std::filesystem::path path, std::uint64_t frames,
                                   std::uint32_t rate = 48000) {
  session::MediaRef media;
  media.id = id;
  media.path = std::move(path);
  media.frames = frames;
  media.sample_rate = rate;
  return media;
}

// The window's part of the editor's operations, which the app carries out: nothing here. The
// operations the actions run are the editor's own.
class QuietWindowOperations : public EditorOperations {
 public:
  void rebuild_menu_bar() override {}
  void apply_appearance() override {}
  void refresh() override {}
  void periodic_update(bool) override {}
};

// How an `EditorFixture` is made.
struct EditorFixtureOptions {
  // What the editor's actions and controls run; the fixture's quiet window operations when none.
  EditorOperations* operations = nullptr;
  // The play module's own playback instead of the logging double.
  bool real_playback = false;
  // The audio devices of the play links; none opens without them.
  engine::DeviceLibrary* devices = nullptr;
  ui::Size size{1440, 900};
};

// The doubles of an editor's services, and the making of a real editor with them as the root
// view of a harness's window, made with its window in one step, with its play links. A gallery
// cell opens one in the gallery's harness; `EditorFixture` below is the tests' own.
class EditorDoubles {
 public:
  ui::Entity<Editor> open_editor(ui::test::Harness& h, const EditorFixtureOptions& options = {}) {
    ui::set_panels(h.app(), panels);
    return h.render_with(
        [&](ui::WindowHandle window, ui::App& app) {
          ui::Entity<Editor> made = app.new_entity<Editor>();
          made.update(app, [&](Editor& e, EditorContext& cx) {
            e.window = window;
            e.operations = options.operations ? options.operations : &window_operations;
            e.services = EditorServices{&notices, &playback, &shell, &summaries, journal};
            e.play_links = std::make_shared<EditorPlay>(
                e, EditorPlay::Links{app, cx.weak_entity(), options.devices, wall, "Orvandel"});
            if (options.real_playback) e.services.playback = &e.play_links->playback;
          });
          return made;
        },
        options.size);
  }

  QuietWindowOperations window_operations;
  base::testing::ManualClock wall;
  std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
  RecordedNotices notices;
  LoggedPlayback playback;
  LoggedShell shell;
  CountingSummaries summaries;
  base::testing::TempFolder instance_folder;
  std::shared_ptr<TabJournals> journal =
      std::make_shared<TabJournals>(document::Journal(instance_folder.path()));
};

// A real editor as the root view of the harness's window, with every double installed, in
// English, its side panels hidden. The window shows the editor's own view; a test that renders a
// view of its own replaces it, and `host` shows one piece of the editor's window alone.
class EditorFixture : public EditorDoubles {
 public:
  explicit EditorFixture(EditorFixtureOptions options = {}) {
    l10n::ui_language.store(0);
    editor = open_editor(h, options);
    // The side panels act on their own as they draw (the Fixes page measures the file it shows);
    // tests of the panels show them.
    editor.update(h.app(), [](Editor& e, EditorContext&) { e.show_panels = false; });
  }
  ~EditorFixture() { l10n::ui_language.store(language_); }

  template <class F>
  decltype(auto) update(F&& fn) {
    return editor.update(h.app(), std::forward<F>(fn));
  }
  const Editor& read() { return editor.read(h.app()); }
  // Runs an operation on the editor, then what it started, to the end.
  template <class F>
  void run(F&& fn) {
    editor.update(h.app(), std::forward<F>(fn));
    settle();
  }
  void open(document::DocumentTab tab) {
    run([&](Editor& e, EditorContext& cx) { e.open_tab(std::move(tab), std::nullopt, cx); });
  }
  const document::DocumentTab& tab(std::size_t index) { return read().tabs.at(index); }
  // Shows one piece of the editor's window, `piece(editor, cx, self)` drawn in an update of the
  // editor, alone in a new harness window, inside a root set up as the editor's own: its id,
  // key context, focus and action listeners. The editor's window becomes the new one, so that
  // the sheets the piece opens show over it and the actions it raises reach the editor.
  template <class Piece>
  void host(Piece piece, ui::Size size = {1440, 900}) {
    const ui::WeakEntity<Editor> hosted = editor.downgrade();
    h.render(
        [hosted, piece = std::move(piece)](ui::ViewContext& cx) {
          const auto live = hosted.upgrade();
          if (!live) return ui::div().into_any_element();
          return live->update(cx.app(), [&](Editor& e, EditorContext& self) {
            ui::Div root = ui::kit::root()
                               .id("sound")
                               .key_context(std::string(actions::kSoundEditorContext))
                               .track_focus(e.focus_handle)
                               .size_full()
                               .flex()
                               .flex_col()
                               .child(piece(e, cx, self));
            return Editor::add_action_listeners(std::move(root), self).into_any_element();
          });
        },
        size);
    update([&](Editor& e, EditorContext&) { e.window = h.window().handle(); });
    h.app().refresh_windows();
    settle();
  }
  // Commits a change of the active single file's first sample, as an edit command would, and
  // runs the change hook; what that starts is left running.
  void commit_edit() {
    update([](Editor& e, EditorContext& cx) {
      document::DocumentTab& active = *e.active();
      document::Document next = active.document();
      auto& file = std::get<document::SoundFile>(next.body);
      auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
      audio->channels[0][0] += 0.5f;
      file.audio = std::move(audio);
      const auto committed = active.commit(std::move(next), std::string_view("Edit"), active.view, now(cx));
      ASSERT_TRUE(committed && *committed);
      e.document_changed(cx);
    });
  }
  std::vector<std::string> notice_texts() const {
    std::vector<std::string> texts;
    for (const Toast& toast : notices.shown) texts.push_back(toast.message);
    return texts;
  }
  // Runs the work and answers in flight to their end; a view that keeps drawing fails the test.
  void settle() {
    const ui::test::Idle idle = h.run_until_idle();
    EXPECT_TRUE(idle) << idle.message;
  }

  ui::test::WidgetHarness h;

  // The ids of the tabs with an entry file in the journal.
  std::vector<std::uint32_t> journalled() const {
    std::vector<std::uint32_t> ids;
    for (const document::JournalEntry& entry : document::Journal::scan(instance_folder.path())) {
      if (entry.is_journal_folder()) ids.push_back(static_cast<std::uint32_t>(std::stoul(entry.document.stem())));
    }
    std::ranges::sort(ids);
    return ids;
  }
  // Each tab id once for every removal of its journal, in id order.
  std::vector<std::uint32_t> removed() {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 1; id < read().next_tab_id; ++id) ids.insert(ids.end(), journal->removals(id), id);
    return ids;
  }
  ui::Entity<Editor> editor;

 private:
  std::uint8_t language_ = l10n::ui_language.load();
};

}  // namespace sound_app::editor::testing
