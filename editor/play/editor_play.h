#pragma once

// The editor's side of the play module: the editor's documents and window as the play
// operations reach them, its notices, settings, background executor, journal pass and job
// finish handlers. The editor owns one of these; every play operation runs inside an update of
// the editor, and a `PlayCall` lends that update's context for the length of the call.

#include <memory>
#include <string>

#include "base/clock.h"
#include "editor/editor.h"
#include "engine/device_library.h"
#include "engine/play/job_runners.h"
#include "engine/play/play_editor.h"

namespace sound_app::editor {

class EditorPlay;

// The open tabs and the window of the editor.
class EditorPlayHost final : public play::PlayHost {
 public:
  EditorPlayHost(Editor& editor, std::string app_name) : editor_(editor), app_name_(std::move(app_name)) {}

  std::size_t tab_count() const override;
  document::DocumentTab& tab(std::size_t index) override;
  std::optional<std::size_t> active_index() const override;
  std::uint32_t tab_id(std::size_t index) const override;
  bool given_up(std::size_t index) const override;
  std::shared_ptr<audio::MediaCache> media_cache(std::size_t index) override;
  std::shared_ptr<const dsp::NoiseProfile> noise_profile(std::size_t index) const override;
  play::TabScroll scroll(std::size_t index) const override;
  void set_scroll_start(std::size_t index, double start) override;
  std::optional<std::size_t> index_of_tab(std::uint32_t id) const override;
  std::optional<std::filesystem::path> file_path(std::size_t index) const override;
  std::uint8_t origin_marker(std::size_t index) const override;
  void activate_tab(std::size_t index) override;
  void remove_tab(std::size_t index) override;
  void open_tab(document::DocumentTab opened, std::uint8_t origin_marker) override;
  void place_recorded_take(play::TakePlacement placement) override;
  std::string open_error_message(const audio::OpenError& error) const override;
  std::string app_name() const override { return app_name_; }
  bool drag_in_progress() const override;
  void redraw() override;
  // The update of the editor that the current play call runs in.
  EditorContext& context() const;

 private:
  friend class PlayCall;

  Editor& editor_;
  std::string app_name_;
  EditorContext* cx_ = nullptr;  // the update the current play call runs in
};

// The window's notices. A notice's button acts only while the editor lives.
class EditorNotices final : public play::Notices {
 public:
  EditorNotices(Editor& editor, ui::App& app, ui::WeakEntity<Editor> weak)
      : editor_(editor), app_(app), weak_(std::move(weak)) {}
  void error(std::string_view text) override;
  void plain(std::string_view text) override;
  void plain_with_action(std::string_view text, std::string_view action_label,
                         std::function<void()> action) override;

 private:
  Editor& editor_;
  ui::App& app_;
  ui::WeakEntity<Editor> weak_;
};

// The application's preferences (their defaults when none are installed), the devices they
// name, and the guide's steps.
class EditorPlaySettings final : public play::PlaySettings {
 public:
  EditorPlaySettings(Editor& editor, ui::App& app, engine::DeviceLibrary& devices)
      : editor_(editor), app_(app), devices_(devices) {}
  play::PlayPreferences preferences() const override;
  std::optional<std::string> audio_device_choices(std::optional<std::uint64_t> key,
                                                  engine::Direction direction) const override;
  void show_settings(std::string_view page) override;
  void mark_lesson_step(std::string_view step) override;

 private:
  Editor& editor_;
  ui::App& app_;
  engine::DeviceLibrary& devices_;
};

// Bodies on the app's thread pool; each continuation in an update of the editor while it
// lives, dropped once it is gone.
class EditorExecutor final : public play::Executor {
 public:
  EditorExecutor(ui::App& app, ui::WeakEntity<Editor> weak) : app_(app), weak_(std::move(weak)) {}
  void spawn(std::function<void()> body, std::function<void()> continuation) override;

 private:
  ui::App& app_;
  ui::WeakEntity<Editor> weak_;
};

// The journal run's pass: the editor's own autosave pass.
class EditorJournalPass final : public play::JournalPass {
 public:
  EditorJournalPass(EditorPlayHost& host, Editor& editor) : host_(host), editor_(editor) {}
  void run() override;

 private:
  EditorPlayHost& host_;
  Editor& editor_;
};

// The processing jobs' results, each checked against its tab and recorded as one undo step.
class EditorFinishHandlers final : public play::FinishHandlers {
 public:
  EditorFinishHandlers(EditorPlayHost& host, Editor& editor) : host_(host), editor_(editor) {}
  void first_approved_change(play::JobResult result, play::JobContext context) override;
  void second_approved_change(play::JobResult result, play::JobContext context) override;
  void rack_applied(play::JobResult result, play::JobContext context) override;
  void converted(play::JobResult result, play::JobContext context) override;
  void repair_suggested(play::RepairResult result, play::JobContext context) override;
  void spectral_edited(play::JobResult result, play::JobContext context) override;

 private:
  void finish(play::JobResult result, play::JobContext context);

  EditorPlayHost& host_;
  Editor& editor_;
};

// The documents' playback seam over the play operations.
class EditorPlayback final : public Playback, public Player {
 public:
  explicit EditorPlayback(Editor& editor) : editor_(editor) {}
  void stop_all(EditorContext& cx) override;
  void finish_take(EditorContext& cx) override;
  Player* player() override;
  void prepare_playback(EditorContext& cx) override;
  void update_loop(EditorContext& cx) override;
  bool stop() override;
  void pump() override;
  bool playing() const override;

 private:
  Editor& editor_;
};

// The app's clock, which the documents' instants are read on, with the wall clock beside it.
class EditorClock final : public base::Clock {
 public:
  EditorClock(ui::App& app, const base::Clock& wall) : app_(app), wall_(wall) {}
  std::chrono::steady_clock::time_point monotonic_now() const override;
  std::chrono::system_clock::time_point wall_now() const override { return wall_.wall_now(); }

 private:
  ui::App& app_;
  const base::Clock& wall_;
};

// The devices of an editor that was given none: there are none, so nothing opens.
class NoAudioDevices final : public engine::DeviceLibrary {
 public:
  bool has_host(std::string_view) const override { return false; }
  engine::DeviceResult<std::vector<std::unique_ptr<engine::AudioDevice>>> devices() override;
  engine::DeviceResult<std::unique_ptr<engine::AudioDevice>> default_device(engine::Direction) override;
  engine::DeviceResult<std::unique_ptr<engine::AudioStream>> build_stream(engine::AudioDevice&, engine::Direction,
                                                                          const engine::StreamSettings&,
                                                                          engine::DataCallback,
                                                                          engine::ErrorCallback) override;
};

// What the editor hands the play module. Made once for the editor, at its address.
class EditorPlay {
 public:
  struct Links {
    ui::App& app;
    ui::WeakEntity<Editor> weak;
    engine::DeviceLibrary* devices;  // none: the editor has no audio devices
    const base::Clock& wall_clock;   // names the takes
    std::string app_name;
  };
  EditorPlay(Editor& editor, Links links);
  EditorPlay(const EditorPlay&) = delete;
  EditorPlay& operator=(const EditorPlay&) = delete;

 private:
  NoAudioDevices no_devices_;

 public:
  EditorPlayHost host;
  EditorNotices notices;
  EditorPlaySettings settings;
  EditorExecutor executor;
  EditorJournalPass journal;
  EditorFinishHandlers finish_handlers;
  EditorPlayback playback;
  EditorClock clock;
  play::PlayServices services;
};

// Lends the play operations the context of the editor's current update; nested calls lend
// theirs and give the outer one back.
class PlayCall {
 public:
  PlayCall(Editor& editor, EditorContext& cx);
  ~PlayCall();
  PlayCall(const PlayCall&) = delete;
  PlayCall& operator=(const PlayCall&) = delete;
  play::PlayEditor editor() const;

 private:
  Editor& editor_;
  EditorContext* outer_;
};

}  // namespace sound_app::editor
