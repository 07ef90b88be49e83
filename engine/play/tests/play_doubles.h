/*
 * Lets a test drive the play operations by hand on a single thread. PlayDoubles bundles the
 * doubles, and its services refer to the ones beside them, so a test changes their fields before a
 * call and reads what they recorded after it. Background jobs wait in ManualExecutor until the
 * test finishes them. tapped_player builds a player on rings whose audio end a CommandTap holds,
 * while the tabs and their documents are real ones.
 */
#pragma once

// Test doubles of what the play module reaches outside itself, and a player
// whose commands the test reads instead of an audio thread.

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/manual_clock.h"
#include "engine/engine_rings.h"
#include "audio/media_cache.h"
#include "document/history/document_tab.h"
#include "engine/play/executor.h"
#include "engine/play/notices.h"
#include "engine/play/play_host.h"
#include "engine/play/play_services.h"
#include "engine/play/play_state.h"
#include "engine/play/play_settings.h"
#include "engine/play/player.h"
#include "engine/strip_meters.h"
#include "engine/tests/fake_devices.h"

namespace sound_app::editor::play::testing {

// One notice as it was asked for. The label and action are filled only for WithAction, and the
// texts are copies because the calls pass views.
struct ShownNotice {
  enum class Kind { Error, Plain, WithAction } kind;
  std::string text;
  std::string action_label;
  std::function<void()> action;
};

// Keeps notices in the order they came, so a test can check their number and words or run a stored
// action itself.
class RecordingNotices final : public Notices {
 public:
  void error(std::string_view text) override { shown.push_back({ShownNotice::Kind::Error, std::string(text), {}, {}}); }
  void plain(std::string_view text) override { shown.push_back({ShownNotice::Kind::Plain, std::string(text), {}, {}}); }
  void plain_with_action(std::string_view text, std::string_view label, std::function<void()> action) override {
    shown.push_back({ShownNotice::Kind::WithAction, std::string(text), std::string(label), std::move(action)});
  }
  std::vector<ShownNotice> shown;
};

// Answers from public fields that a test may change between calls, and records what was asked for
// or shown.
class ScriptedSettings final : public PlaySettings {
 public:
  PlayPreferences preferences() const override { return prefs; }
  // Gives the same answer for each key and direction, none unless the test set a device; the
  // arguments are kept in asked_keys.
  std::optional<std::string> audio_device_choices(std::optional<std::uint64_t> key,
                                                  engine::Direction direction) const override {
    asked_keys.emplace_back(key, direction);
    return device;
  }
  void show_settings(std::string_view page) override { pages_shown.emplace_back(page); }
  void mark_lesson_step(std::string_view step) override { lesson_steps.emplace_back(step); }

  PlayPreferences prefs;
  std::optional<std::string> device;
  // Mutable because the const query above appends to it.
  mutable std::vector<std::pair<std::optional<std::uint64_t>, engine::Direction>> asked_keys;
  std::vector<std::string> pages_shown;
  std::vector<std::string> lesson_steps;
};

// A graph that only travels: a rate and one strip's meters.
class TravellingGraph final : public engine::EngineGraph {
 public:
  // The rate is free to differ from the engine's, which lets a test hand over a graph that must be
  // refused.
  explicit TravellingGraph(std::uint32_t rate, std::size_t strips = 1)
      : rate_(rate), meters_(std::make_shared<engine::StripMeters>(strips)) {}
  std::uint32_t sample_rate() const override { return rate_; }
  std::shared_ptr<engine::StripMeters> meters() const override { return meters_; }
  // There is no mixer behind this graph, so callers get null.
  engine::MixGraph* mix_graph() override { return nullptr; }

 private:
  std::uint32_t rate_;
  std::shared_ptr<engine::StripMeters> meters_;
};

// The audio end of a player's rings, read by the test: the player looks like
// one driving a device whose callback never runs.
class CommandTap {
 public:
  explicit CommandTap(engine::EngineRings rings) : end_(std::move(rings)) {}
  // Commands still in the ring may carry objects; this last drain frees them.
  ~CommandTap() { drain(); }

  // The commands sent since the last drain, their objects freed.
  std::vector<engine::EngineCommand> drain() {
    std::vector<engine::EngineCommand> sent;
    engine::EngineCommand command;
    while (end_.next_command(command)) {
      // The object is released before the command is stored, so a test may compare kinds and
      // values of the returned commands but must not follow an object they carried.
      engine::release_command_object(command);
      sent.push_back(command);
    }
    return sent;
  }

 private:
  engine::EngineRingAudioEnd end_;
};

// The status is shared with the player's engine handle: what a test stores in it is what the
// player then reads.
struct TappedPlayer {
  std::unique_ptr<CommandTap> tap;
  Player player;
  std::shared_ptr<engine::EngineStatus> status;  // what the test plays audio thread for
};

inline TappedPlayer tapped_player(std::uint32_t rate, const base::Clock& clock) {
  engine::EngineRings rings = engine::make_engine_rings();
  // The tap gets its copy before the rings are moved into the handle below. Both copies reach the
  // same queues, so what the player sends arrives at the tap.
  auto tap = std::make_unique<CommandTap>(rings);
  auto status = std::make_shared<engine::EngineStatus>();
  engine::OutputStream output;
  output.status = std::make_shared<engine::StreamStatus>();
  output.handle = std::make_unique<engine::EngineHandle>(std::move(rings), rate, status);
  // The handle, the config and the meter get one and the same rate, so the player sees a stream
  // that agrees with itself.
  output.config.rate = rate;
  output.config.channels = 2;
  output.meter.sample_rate = rate;
  return TappedPlayer{std::move(tap), Player(std::move(output), clock), std::move(status)};
}

// Sets an environment variable for the life of the guard.
class ScopedEnvironment {
 public:
  // A null value unsets the variable. The name is kept as a bare pointer, so it must outlive the
  // guard, as a string literal does.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied at once, because the setenv or unsetenv below may invalidate the pointer that getenv
    // returned.
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, when the copy ends.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// One silent channel without markers, in a history that holds a single step.
inline document::DocumentTab file_tab(std::size_t frames, std::uint32_t rate = 48000) {
  auto audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(rate, 1, frames));
  document::Document document;
  document.body = document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>()};
  return document::DocumentTab(document::History::start(std::move(document), std::string("Open"), 0));
}

// The tracks have ids and nothing else, so a session made here has no length to play.
inline document::DocumentTab session_tab(std::vector<std::uint64_t> track_ids) {
  session::Session session;
  session.sample_rate = 48000;
  session.tracks = session::SharedList<session::Track>(std::vector<session::Track>(track_ids.size()));
  for (std::size_t i = 0; i < track_ids.size(); ++i) session.tracks.edit(i).id = track_ids[i];
  document::Document document;
  document.body = std::move(session);
  return document::DocumentTab(document::History::start(std::move(document), std::string("Open"), 0));
}

// The editor's tabs over real document tabs, with the window's answers
// scripted and its changes recorded.
class TabsHost final : public PlayHost {
 public:
  std::size_t tab_count() const override { return tabs.size(); }
  document::DocumentTab& tab(std::size_t index) override { return tabs.at(index); }
  std::optional<std::size_t> active_index() const override { return active; }
  // Ids are dealt on demand, from 1 in tab order, so a test can push straight into tabs. With
  // three tabs and no ids yet, the first question gives them 1, 2 and 3.
  std::uint32_t tab_id(std::size_t index) const override {
    while (ids.size() < tabs.size()) ids.push_back(next_id++);
    return ids.at(index);
  }
  // The id of a removed tab finds nothing, because numbers are not used again.
  std::optional<std::size_t> index_of_tab(std::uint32_t id) const override {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tab_id(i) == id) return i;
    }
    return std::nullopt;
  }
  // The lists beside tabs may be shorter than it: a missing entry reads as not given up here, and
  // as no path or marker 255 below.
  bool given_up(std::size_t index) const override { return given_up_tabs.size() > index && given_up_tabs[index]; }
  std::optional<std::filesystem::path> file_path(std::size_t index) const override {
    return paths.size() > index ? paths[index] : std::nullopt;
  }
  std::uint8_t origin_marker(std::size_t index) const override {
    return origins.size() > index ? origins[index] : std::uint8_t{255};
  }
  void activate_tab(std::size_t index) override {
    active = index;
    activated.push_back(index);
  }
  void remove_tab(std::size_t index) override {
    // Called for its side effect: it deals any ids still missing, so the erase below has an entry
    // to remove and the other tabs keep theirs.
    tab_id(index);
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(index));
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    // No tab is active after a removal; choosing the next one is left to the caller.
    active.reset();
    ++removed;
  }
  // The tab goes into the list and a second copy into opened, and it becomes the active one.
  void open_tab(document::DocumentTab opened_tab, std::uint8_t origin) override {
    tabs.push_back(opened_tab);
    opened.push_back({std::move(opened_tab), origin});
    active = tabs.size() - 1;
  }
  // Only recorded: the session in tabs stays as it was.
  void place_recorded_take(TakePlacement placement) override { placed.push_back(std::move(placement)); }
  std::string open_error_message(const audio::OpenError&) const override { return "The file could not be opened."; }
  std::string app_name() const override { return "Orvandel"; }
  std::shared_ptr<audio::MediaCache> media_cache(std::size_t) override { return cache; }
  std::shared_ptr<const dsp::NoiseProfile> noise_profile(std::size_t) const override { return learned_noise; }
  TabScroll scroll(std::size_t) const override { return view; }
  // One view serves all tabs, so the index is ignored. The count tells a scroll to the same place
  // from no scroll.
  void set_scroll_start(std::size_t, double start) override { view.start = start; ++scrolls; }
  bool drag_in_progress() const override { return dragging; }
  void redraw() override { ++redraws; }

  std::vector<document::DocumentTab> tabs;
  std::vector<bool> given_up_tabs;
  std::vector<std::optional<std::filesystem::path>> paths;
  std::vector<std::uint8_t> origins;
  std::optional<std::size_t> active;
  TabScroll view;
  std::shared_ptr<audio::MediaCache> cache = std::make_shared<audio::MediaCache>();
  std::shared_ptr<const dsp::NoiseProfile> learned_noise;
  bool dragging = false;
  int redraws = 0;
  int scrolls = 0;
  int removed = 0;
  std::vector<std::size_t> activated;
  std::vector<std::pair<document::DocumentTab, std::uint8_t>> opened;
  std::vector<TakePlacement> placed;

 private:
  // Mutable because the const tab_id deals ids when asked.
  mutable std::vector<std::uint32_t> ids;
  mutable std::uint32_t next_id = 1;
};

// Runs bodies and continuations when the test says, in any order; a
// continuation left when the editor is gone is dropped.
class ManualExecutor final : public Executor {
 public:
  struct Job {
    std::function<void()> body;
    std::function<void()> continuation;
    bool ran = false;
  };
  // Nothing runs here, so a test can act between the request and its result.
  void spawn(std::function<void()> body, std::function<void()> continuation) override {
    jobs.push_back({std::move(body), std::move(continuation)});
  }
  // Runs the body of job `index` (once) and then its continuation, and forgets it.
  void finish(std::size_t index) {
    // Taken out of the list before it runs, because its continuation may spawn another job and
    // grow the vector. The jobs behind it move down by one index.
    Job job = std::move(jobs.at(index));
    jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(index));
    if (!job.ran) job.body();
    job.continuation();
  }
  // Leaves the continuation waiting, so results can arrive in another order than the bodies ran;
  // ran keeps finish from running the body twice.
  void run_body(std::size_t index) {
    jobs.at(index).body();
    jobs.at(index).ran = true;
  }
  // Also runs the jobs that continuations add on the way, and returns when none is left.
  void finish_all() {
    while (!jobs.empty()) finish(0);
  }
  std::vector<Job> jobs;
};

// Every double the play operations reach, over real document tabs.
struct PlayDoubles {
  base::testing::ManualClock clock;
  RecordingNotices notices;
  ScriptedSettings settings;
  engine::testing::FakeDeviceLibrary devices;
  ManualExecutor executor;
  PlayServices services{notices, settings, devices, clock, executor};
  // Declared after the clock and the services, so a player still held here is destroyed before
  // them.
  PlayState state;
  TabsHost host;
};

}  // namespace sound_app::editor::play::testing
