#pragma once

// What the editor's set-up uses of the application around it. Each interface is
// implemented by the subsystem that owns the service; tests use fakes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/rack/rack_effect_id.h"
#include "editor/editor_services.h"
#include "editor/spectrogram/spectral_tool.h"
#include "session/track.h"
#include "texts/lookup.h"
#include "ui/app.h"

namespace sound_app::engine {
class DeviceLibrary;
}
namespace doc::jobs {
class Jobs;
}
namespace ui::components::tour {
class Tour;
}
// The shell's views sit above the editor, which holds them only by handle.
namespace shell::home::view {
class StartScreen;
}
namespace shell::learn {
class LearnPanel;
}

namespace sound_app::editor {

// Runs after each change; returns false when the observer has nothing left to observe
// (its editor is gone), which ends the subscription.
using ChangeObserver = std::function<bool()>;

// An application global whose changes can be observed (the preferences, the AI Connect
// session).
class ObservableGlobal {
 public:
  virtual ~ObservableGlobal() = default;
  virtual ui::Subscription observe(ChangeObserver observer) = 0;
};

// The window's foreground executor.
class WindowTasks {
 public:
  virtual ~WindowTasks() = default;
  // Calls `tick` after every `period` until it returns false.
  virtual void spawn_periodic(std::chrono::nanoseconds period, std::function<bool()> tick) = 0;
  // `guard` answers a request to close the window: true closes it.
  virtual void set_close_guard(std::function<bool()> guard) = 0;
};

// The application's content interface, asked only whether its lists are empty.
class AppContent {
 public:
  virtual ~AppContent() = default;
  virtual std::size_t new_document_preset_count() = 0;
  virtual std::size_t template_count() = 0;
};

// One step of the running lesson's checklist: its text and whether the user has done it.
struct GuideStep {
  std::string text;
  bool done = false;
};

// The application's running lesson, which the editor shows as its checklist: the lesson's id
// (none while no lesson runs), its title and steps in order, and the way to end it.
class RunningGuide {
 public:
  virtual ~RunningGuide() = default;
  virtual std::optional<std::string> current_id() const = 0;
  virtual std::string title() const = 0;
  virtual std::vector<GuideStep> steps() const = 0;
  virtual void finish(ui::App& app) = 0;
};

// The views and registries the editor creates in its window; the editor keeps their handles.
// An empty handle stands for a view the window does not have.
class WindowViews {
 public:
  virtual ~WindowViews() = default;
  // The start screen, with its own tour card, learn panel and their subscriptions; the search
  // hint is read anew at every render, so that it follows the language.
  virtual ui::Entity<shell::home::view::StartScreen> create_start_screen(l10n::TextGetter search_hint) = 0;
  virtual ui::Entity<ui::components::tour::Tour> create_tour() = 0;
  virtual ui::Entity<shell::learn::LearnPanel> create_learn_panel() = 0;
  virtual ui::Entity<doc::jobs::Jobs> create_job_registry() = 0;
  // The application's running lesson; it lives as long as the window.
  virtual RunningGuide& running_guide() = 0;
  // The start screen's and the learn panel's elements in the editor's frame.
  virtual ui::AnyElement render_start_screen(ui::ViewContext& cx) = 0;
  virtual ui::AnyElement render_learn_panel(ui::ViewContext& cx) = 0;
  // Applies the reduce-motion preference to the application.
  virtual void apply_reduce_motion() = 0;
};

struct Editor;
using EditorContext = ui::Context<Editor>;

// The editor's own operations that other parts of the editor carry out, and those the window's
// actions and controls run. The latter run inside an update of the editor and default to the
// editor's member of the same name; a test records them instead.
class EditorOperations {
 public:
  virtual ~EditorOperations() = default;
  virtual void rebuild_menu_bar() = 0;
  virtual void apply_appearance() = 0;
  virtual void refresh() = 0;
  // The periodic update; `slow` on every twelfth tick.
  virtual void periodic_update(bool slow) = 0;

  // Documents and files.
  virtual void open_new_file_sheet(Editor& e, EditorContext& cx);
  virtual void open_new_session_sheet(Editor& e, EditorContext& cx);
  virtual void open_export_sheet(Editor& e, EditorContext& cx);
  virtual void open_info_sheet(Editor& e, EditorContext& cx);
  virtual void open_batch_sheet(Editor& e, EditorContext& cx);
  virtual void open_generate_sheet(Editor& e, EditorContext& cx);
  virtual void open_convert_sheet(Editor& e, EditorContext& cx);
  virtual void show_start_screen(Editor& e, EditorContext& cx);
  virtual void open_demo(Editor& e, EditorContext& cx);
  virtual void prompt_open(Editor& e, EditorContext& cx);
  // The active document, to its own file or (`save_as`) a new one.
  virtual void save(Editor& e, bool save_as, EditorContext& cx);
  virtual void request_close_tab(Editor& e, std::size_t index, EditorContext& cx);
  virtual void mix_to_file(Editor& e, EditorContext& cx);
  virtual void find_missing_files(Editor& e, EditorContext& cx);
  virtual void on_files_dropped(Editor& e, std::vector<std::filesystem::path> paths, EditorContext& cx);

  // Editing.
  virtual void undo_redo(Editor& e, bool undo, EditorContext& cx);
  virtual void cut(Editor& e, EditorContext& cx);
  virtual void copy(Editor& e, EditorContext& cx);
  virtual void paste(Editor& e, bool mix, EditorContext& cx);
  virtual void delete_selection(Editor& e, EditorContext& cx);
  virtual void crop(Editor& e, EditorContext& cx);
  virtual void silence(Editor& e, EditorContext& cx);
  virtual void insert_silence(Editor& e, EditorContext& cx);
  virtual void select_all(Editor& e, EditorContext& cx);
  virtual void deselect(Editor& e, EditorContext& cx);
  virtual void add_marker(Editor& e, EditorContext& cx);
  virtual void transcribe(Editor& e, EditorContext& cx);
  virtual void import_markers(Editor& e, EditorContext& cx);
  virtual void export_markers(Editor& e, EditorContext& cx);
  virtual void capture_noise(Editor& e, EditorContext& cx);
  virtual void fix_recording(Editor& e, EditorContext& cx);
  virtual void analyze(Editor& e, bool whole_file, EditorContext& cx);
  virtual void open_effect(Editor& e, dsp::RackEffectId effect, EditorContext& cx);
  virtual void add_track(Editor& e, EditorContext& cx);
  virtual void prompt_insert_audio(Editor& e, EditorContext& cx);
  virtual void split(Editor& e, EditorContext& cx);
  virtual void open_clip_time(Editor& e, EditorContext& cx);
  virtual void find_noise(Editor& e, EditorContext& cx);
  // `channel` 0 is the left, 1 the right.
  virtual void toggle_selection_channel(Editor& e, std::uint8_t channel, EditorContext& cx);
  virtual void apply_spectral_edit(Editor& e, SpectralEdit edit, EditorContext& cx);
  // `picked` 0 is the segment "Before", 1 "After".
  virtual void switch_fix_compare(Editor& e, std::size_t picked, EditorContext& cx);

  // Playback and recording.
  virtual void record(Editor& e, EditorContext& cx);
  virtual void play_pause(Editor& e, EditorContext& cx);
  virtual void stop(Editor& e, EditorContext& cx);
  virtual void stop_playback(Editor& e, EditorContext& cx);
  virtual void go_start(Editor& e, EditorContext& cx);
  virtual void go_end(Editor& e, EditorContext& cx);
  virtual void seek_by_seconds(Editor& e, double seconds, EditorContext& cx);
  virtual void toggle_loop(Editor& e, EditorContext& cx);
  virtual void toggle_metronome(Editor& e, EditorContext& cx);

  // The view.
  virtual void zoom_by(Editor& e, double factor, EditorContext& cx);
  virtual void zoom_selection(Editor& e, EditorContext& cx);
  virtual void zoom_all(Editor& e, EditorContext& cx);
  virtual void toggle_spectrum(Editor& e, EditorContext& cx);
  virtual void toggle_snap(Editor& e, EditorContext& cx);
  virtual void toggle_ripple(Editor& e, EditorContext& cx);
  virtual void show_wave_view(Editor& e, EditorContext& cx);
  virtual void show_mix_view(Editor& e, EditorContext& cx);
  virtual void toggle_learn_panel(Editor& e, EditorContext& cx);
  virtual void set_spectral_tool(Editor& e, SpectralTool tool, EditorContext& cx);

  // The side panels.
  virtual void activate_tab(Editor& e, std::size_t index, EditorContext& cx);
  virtual void open_path(Editor& e, const std::filesystem::path& path, EditorContext& cx);
  // Puts the file on the session track at `target_track` (its position) at the play position,
  // or opens it without one.
  virtual void load_files(Editor& e, const std::filesystem::path& path, std::optional<std::size_t> target_track,
                          EditorContext& cx);
  virtual void apply_favourite(Editor& e, std::size_t index, EditorContext& cx);
  virtual void remove_favourite(Editor& e, std::size_t index, EditorContext& cx);
  virtual void edit_rack_item(Editor& e, std::size_t index, EditorContext& cx);
  virtual void move_rack_item_up(Editor& e, std::size_t index, EditorContext& cx);
  virtual void remove_rack_item(Editor& e, std::size_t index, EditorContext& cx);
  virtual void set_rack_item_on(Editor& e, std::size_t index, bool on, EditorContext& cx);
  virtual void toggle_rack_preview(Editor& e, EditorContext& cx);
  virtual void apply_rack(Editor& e, EditorContext& cx);
  virtual void save_rack_as_favourite(Editor& e, EditorContext& cx);
  virtual void edit_track_effect(Editor& e, std::uint64_t track_id, std::size_t index, EditorContext& cx);
  virtual void move_track_effect_up(Editor& e, std::uint64_t track_id, std::size_t index, EditorContext& cx);
  virtual void remove_track_effect(Editor& e, std::uint64_t track_id, std::size_t index, EditorContext& cx);
  virtual void set_track_effect_enabled(Editor& e, std::uint64_t track_id, std::size_t index, bool enabled,
                                        EditorContext& cx);
  virtual void set_track_ducking(Editor& e, float amount_db, EditorContext& cx);
  virtual void click_marker(Editor& e, std::size_t index, std::uint64_t start, std::uint64_t end,
                            std::size_t click_count, EditorContext& cx);
  virtual void delete_marker(Editor& e, std::size_t index, EditorContext& cx);
  virtual void cancel_speech_job(Editor& e, EditorContext& cx);
  virtual void set_track_volume_live(Editor& e, std::uint64_t track_id, float volume_db, EditorContext& cx);
  virtual void set_room_send(Editor& e, std::uint64_t track_id, float level_db, EditorContext& cx);
  virtual void set_master_volume(Editor& e, float volume_db, EditorContext& cx);
  virtual void fix_file_loudness(Editor& e, EditorContext& cx);
  virtual void fix_session_loudness(Editor& e, EditorContext& cx);
  virtual void refresh_session_analysis(Editor& e, EditorContext& cx);
  virtual void set_selected_track_kind(Editor& e, session::TrackKind kind, EditorContext& cx);
  virtual void set_selected_track_crossfade(Editor& e, session::FadeShape shape, EditorContext& cx);
  virtual void toggle_quick_fix(Editor& e, std::uint64_t track_id, std::uint8_t fix, bool on, EditorContext& cx);
};

struct EditorNeighbours {
  ObservableGlobal& preferences;
  ObservableGlobal* ai_session = nullptr;  // none when the global is not set
  WindowTasks& window;
  WindowViews& views;
  AppContent* content = nullptr;  // none without the application's host
  EditorOperations& operations;
  std::optional<std::filesystem::path> data_folder;
  EditorServices services{};
  ui::WindowHandle handle{};  // the window the editor's prompts and panels belong to
  // The audio devices playback and recording use; without them none opens.
  engine::DeviceLibrary* devices = nullptr;
  // The application's display name, which names the recordings folder.
  std::string_view app_name = "Orvandel";
};

}  // namespace sound_app::editor
