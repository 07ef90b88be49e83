#pragma once

// What the editor's documents use of the subsystems around them: notices, playback, the start
// screen with its recents and guides, the document area's waveform summaries and the autosave
// journal. Each is given when the editor is made and may be absent; a step that needs an
// absent service is skipped.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/loaded_audio.h"
#include "audio/open_error.h"
#include "base/clock.h"
#include "dsp/analysis/spectrum.h"
#include "dsp/audio_buffer.h"
#include "editor/actions/task_tour.h"

namespace sound_app::document {
struct DocumentTab;
}

namespace ml {
class ModelManager;
}

namespace ui {
class App;
class Window;
template <typename T>
class Context;
}

namespace sound_app::editor {

struct Editor;
using EditorContext = ui::Context<Editor>;

// A notice's one button: its text and what it does.
struct ToastButton {
  std::string label;
  std::function<void()> run;
};

// A short notice in the editor window: an error stays until closed, any other closes by itself.
struct Toast {
  std::string message;
  bool error = false;
  std::optional<ToastButton> button{};
  // Buttons compare by their text.
  friend bool operator==(const Toast& a, const Toast& b) {
    return a.message == b.message && a.error == b.error && a.button.has_value() == b.button.has_value() &&
           (!a.button || a.button->label == b.button->label);
  }
};

class NoticeSink {
 public:
  virtual ~NoticeSink() = default;
  // Replaces the window's notice.
  virtual void show_toast(Toast toast) = 0;
};

// The engine's player on the main thread.
class Player {
 public:
  virtual ~Player() = default;
  // Sends the engine the stop command; false when the engine refused it.
  virtual bool stop() = 0;
  // One player tick: takes back what the audio thread let go of.
  virtual void pump() = 0;
  virtual bool playing() const = 0;
};

// Playback and recording as the documents see them, inside an update of the editor.
class Playback {
 public:
  virtual ~Playback() = default;
  // Finishes a running recording take and stops playback.
  virtual void stop_all(EditorContext& cx) = 0;
  // Ends a running recording and puts the take into its document.
  virtual void finish_take(EditorContext& cx) = 0;
  // None while no engine runs.
  virtual Player* player() = 0;
  // Rebuilds what the engine plays for the active document while it plays.
  virtual void prepare_playback(EditorContext& cx) = 0;
  // While playing, sends the loop span that follows the selection.
  virtual void update_loop(EditorContext& cx) = 0;
};

// The start screen, the recent documents and the guides.
class DocumentShell {
 public:
  virtual ~DocumentShell() = default;
  virtual void add_recent_file(const std::filesystem::path& path) = 0;
  virtual void mark_lesson_step(std::string_view step) = 0;
  virtual void finish_tour() = 0;
  virtual void focus_start_screen() = 0;
  // Runs the tour, unless the preferences turn guides off.
  virtual void start_tour(TaskTour tour) = 0;
};

// The multi-resolution minimum and maximum summary the wave area draws from.
struct WaveSummary;
using SharedSummary = std::shared_ptr<const WaveSummary>;

class SummaryBuilder {
 public:
  virtual ~SummaryBuilder() = default;
  // Called on a background thread.
  virtual SharedSummary build(std::shared_ptr<const dsp::AudioBuffer> audio) = 0;
};

// This instance's autosave journal (editor/documents/tab_journals.h).
class TabJournals;

// Reads an audio file for editing; audio::load_audio_file unless a test holds or fails it.
using AudioLoader = std::function<std::expected<audio::LoadedAudio, audio::OpenError>(const std::filesystem::path&)>;

struct EditorServices {
  NoticeSink* notices = nullptr;
  Playback* playback = nullptr;
  DocumentShell* shell = nullptr;
  SummaryBuilder* summaries = nullptr;
  // None without a recovery folder: then nothing is journalled.
  std::shared_ptr<TabJournals> journal;
  AudioLoader load_audio = audio::load_audio_file;
  // The wall clock that session saves stamp their files with.
  const base::Clock* wall_clock = &base::system_clock();
  // The data folder the demo session is made in; none when it is unknown.
  std::optional<std::filesystem::path> data_folder{};
  // Writes the demo session into a folder: its path or why it failed.
  std::function<std::expected<std::filesystem::path, std::string>(const std::filesystem::path&)> make_demo{};
  // The application's speech models, which a transcription asks to download; none without them.
  ml::ModelManager* models = nullptr;
  // The analysis's spectrum of channels at an FFT size; dsp::spectrum_db unless a test fails it.
  std::function<std::expected<std::vector<float>, base::AudioError>(const dsp::ChannelList&, std::size_t)> spectrum =
      dsp::spectrum_db;
  // Shows the settings window at one of the application's pages ("Audio"); none where there is no
  // settings window.
  std::function<void(std::string_view page, ui::App& app)> open_settings{};
  // Shows the application's About dialog over a window.
  std::function<void(ui::Window& window)> open_about{};
};

}  // namespace sound_app::editor
