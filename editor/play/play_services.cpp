// What the editor hands the play module besides its tabs: notices, settings, the background
// executor and the journal pass.

#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "editor/play/editor_play.h"
#include "engine/device_choices.h"
#include "engine/device_key.h"
#include "engine/device_streams.h"
#include "prefs/preferences.h"
#include "ui/task.h"

namespace sound_app::editor {
namespace {

// The body runs in the background and the continuation afterwards, inside an update of the editor.
struct ExecutorJob {
  ui::WeakEntity<Editor> editor;
  std::function<void()> body;
  std::function<void()> continuation;
};

// Awaits a named task: GCC 12 destroys the non-trivial temporaries of a co_await expression twice.
ui::Task<void> run_job(ui::App& app, std::unique_ptr<ExecutorJob> job) {
  // Only the body moves into the background lambda. The continuation and the weak handle stay in
  // the job, which the coroutine's frame owns across the wait.
  auto pending = ui::background(app, [body = std::move(job->body)] { body(); });
  co_await pending;
  (void)job->editor.update(app, [&](Editor& e, EditorContext& cx) {
    // Must come before the continuation, which may use the host's context; that is null outside a
    // PlayCall. If the editor is gone by now, the continuation does not run.
    const PlayCall call(e, cx);
    job->continuation();
  });
}

}  // namespace

void EditorNotices::error(std::string_view text) { editor_.notify_error(std::string(text)); }

void EditorNotices::plain(std::string_view text) { editor_.notify_info(std::string(text)); }

void EditorNotices::plain_with_action(std::string_view text, std::string_view action_label,
                                      std::function<void()> action) {
  // Without a notice service neither the text nor the action is kept.
  if (!editor_.services.notices) return;
  // The action reaches into the editor, and the notice may outlive it.
  ToastButton button{std::string(action_label), [&app = app_, weak = weak_, action = std::move(action)] {
                       (void)weak.update(app, [&](Editor&, EditorContext&) { action(); });
                     }};
  editor_.services.notices->show_toast({std::string(text), false, std::move(button)});
}

play::PlayPreferences EditorPlaySettings::preferences() const {
  // Read at each call and copied field by field, so a result already handed out does not follow
  // later changes; callers ask again for current values.
  const shell::prefs::Preferences p = shell::prefs::Preferences::current(app_);
  return {.output = p.output, .input = p.input, .metronome = p.metronome, .tempo = p.tempo,
          .beats_per_bar = p.beats_per_bar, .count_in = p.count_in, .monitor = p.monitor,
          .loop_playback = p.loop_playback};
}

// Finds the device behind a key by computing the key of each listed device and comparing; the
// first match wins.
std::optional<std::string> EditorPlaySettings::audio_device_choices(std::optional<std::uint64_t> key,
                                                                    engine::Direction direction) const {
  if (!key) return std::nullopt;
  // The first entry is the system's own choice, which no key names.
  const std::vector<engine::DeviceChoice> choices = engine::audio_device_list(devices_, direction, "");
  for (const engine::DeviceChoice& choice : choices | std::views::drop(1)) {
    if (choice.device && engine::device_key(*choice.device) == *key) return choice.device;
  }
  // A key that matches no listed device gives the same answer as no key at all, so callers cannot
  // tell the two apart.
  return std::nullopt;
}

void EditorPlaySettings::show_settings(std::string_view page) {
  // Asked from inside the editor's update: the window opens once that update is over.
  if (!editor_.services.open_settings) return;
  // Both captures are copies: the view behind `page` need not last until the deferred call, and
  // `open` is then called without going through the editor.
  app_.defer([open = editor_.services.open_settings, page = std::string(page)](ui::App& app) { open(page, app); });
}

void EditorPlaySettings::mark_lesson_step(std::string_view step) {
  if (editor_.services.shell) editor_.services.shell->mark_lesson_step(step);
}

void EditorExecutor::spawn(std::function<void()> body, std::function<void()> continuation) {
  // weak_ is copied, not moved, because the executor needs it again for the next job.
  auto job = std::make_unique<ExecutorJob>(ExecutorJob{weak_, std::move(body), std::move(continuation)});
  // Detached, so the job goes on with nobody holding its task; its end is known only through the
  // continuation.
  ui::spawn(app_, run_job(app_, std::move(job))).detach(app_);
}

// Wraps the app's own time as a steady_clock time point without reading steady_clock::now(), so
// compare these values only with others from this clock.
std::chrono::steady_clock::time_point EditorClock::monotonic_now() const {
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(app_.now()));
}

// Needs a live PlayCall for the context; Editor::tick makes one before it hands this pass to
// play::tick.
void EditorJournalPass::run() { editor_.journal_pass(host_.context()); }

// Stands in when the links carry no devices. Listing succeeds with an empty list, while asking for
// the default device or a stream fails with DeviceNotAvailable.
engine::DeviceResult<std::vector<std::unique_ptr<engine::AudioDevice>>> NoAudioDevices::devices() {
  return std::vector<std::unique_ptr<engine::AudioDevice>>{};
}

engine::DeviceResult<std::unique_ptr<engine::AudioDevice>> NoAudioDevices::default_device(engine::Direction) {
  return std::unexpected(engine::DeviceError{engine::DeviceErrorKind::DeviceNotAvailable, {}});
}

engine::DeviceResult<std::unique_ptr<engine::AudioStream>> NoAudioDevices::build_stream(
    engine::AudioDevice&, engine::Direction, const engine::StreamSettings&, engine::DataCallback,
    engine::ErrorCallback) {
  return std::unexpected(engine::DeviceError{engine::DeviceErrorKind::DeviceNotAvailable, {}});
}

// Members are initialized in the order the class declares them, whatever the order here. `notices`
// has to take links.weak before `executor` moves it away, and `services` is built from members
// that come before it. Without devices in the links, `settings` and `services` share the same
// no_devices_.
EditorPlay::EditorPlay(Editor& editor, Links links)
    : host(editor, std::move(links.app_name)),
      notices(editor, links.app, links.weak),
      settings(editor, links.app, links.devices ? *links.devices : no_devices_),
      executor(links.app, std::move(links.weak)),
      journal(host, editor),
      finish_handlers(host, editor),
      playback(editor),
      clock(links.app, links.wall_clock),
      services{notices, settings, links.devices ? *links.devices : no_devices_, clock, executor} {}

}  // namespace sound_app::editor
