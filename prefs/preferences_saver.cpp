/*
 * Saves preferences on a background thread and connects that saver to the application.
 * AppPreferences::save makes the text on the calling thread and submits it; the thread takes the
 * newest text and passes it to the sink, which writes the file. The mutex guards the waiting text
 * and the writing flag, and flush waits on both.
 */
#include "prefs/preferences_saver.h"

#include <system_error>

#include "base/log.h"
#include "base/set_aside.h"
#include "base/state_file.h"
#include "prefs/preferences.h"
#include "ui/app.h"

namespace shell::prefs {

namespace {

constexpr std::string_view kLogTarget = "shell::prefs";
constexpr std::string_view kFileName = "preferences.json";

}  // namespace

// thread_ is the last member declared, so the mutex and the conditions exist before the thread
// starts and are destroyed after it is joined.
PreferencesSaver::PreferencesSaver(Sink sink)
    : sink_(std::move(sink)), thread_([this](const std::stop_token& stop) { run(stop); }) {}

PreferencesSaver::~PreferencesSaver() {
  flush();
  thread_.request_stop();
}

// A text still waiting is overwritten. If B and then C arrive while A is being written, B is never
// written.
void PreferencesSaver::submit(std::string text) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(text);
  }
  work_.notify_one();
}

void PreferencesSaver::flush() {
  std::unique_lock lock(mutex_);
  // Both tests are needed: the thread takes the text out of pending_ before it writes, so an empty
  // pending_ alone would end the wait in the middle of a write.
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

void PreferencesSaver::run(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  // Returns the predicate's value, so a stop request ends the loop only when no text is waiting.
  while (work_.wait(lock, stop, [this] { return pending_.has_value(); })) {
    std::string text = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    // The sink runs without the lock, so submit does not wait for the disk.
    lock.unlock();
    sink_(text);
    lock.lock();
    writing_ = false;
    if (!pending_) {
      idle_.notify_all();
    }
  }
}

PreferencesSaver::Sink preferences_file_sink(std::optional<std::filesystem::path> data_folder, bool set_aside_first) {
  // The lambda is mutable because set_aside_first is state that lasts from one save to the next.
  return [data_folder = std::move(data_folder), set_aside_first](const std::string& text) mutable {
    if (!data_folder) {
      return;
    }
    const std::filesystem::path file = *data_folder / kFileName;
    if (set_aside_first) {
      set_aside_first = false;
      std::error_code error;
      if (std::filesystem::exists(file, error)) {
        auto aside = base::set_aside(file);
        if (!aside) {
          // Writing now would replace the settings that could not be read.
          ORV_LOG_WARN(kLogTarget, "the preferences file could not be set aside: {}", aside.error().message());
          // The next save tries to set the file aside again.
          set_aside_first = true;
          return;
        }
        ORV_LOG_WARN(kLogTarget, "the preferences file could not be read; it was kept as {}", aside->string());
      }
    }
    (void)base::write_state_file(file, text);
  };
}

void install_preferences_saver(ui::App& app, PreferencesSaver::Sink sink) {
  app.set_global(PreferencesSaving{std::make_shared<PreferencesSaver>(std::move(sink))});
}

void flush_preferences_saves(ui::App& app) {
  if (app.has_global<PreferencesSaving>()) {
    app.global<PreferencesSaving>().saver->flush();
  }
}

void AppPreferences::save(ui::App& app) const {
  if (app.has_global<PreferencesSaving>()) {
    app.global<PreferencesSaving>().saver->submit(file_text());
  }
}

}  // namespace shell::prefs
