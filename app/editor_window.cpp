/*
 * Opens an editor window and supplies the editor with adapters that carry its requests to the
 * application, from timers and views to menus and toasts. `open_editor_window` builds the adapters
 * as one heap-held `EditorWindowParts`, passes the editor references into it, and stores it in a
 * global list until the window closes. The parts therefore have to stay at one address while the
 * editor uses them. Code that needs the window itself looks it up by id, since it can be gone by
 * then. The audio devices are shared by the windows.
 */
#include "app/editor_window.h"

#include <memory>
#include <optional>
#include <utility>

#include "ai_connect/session.h"
#include "app/demo_session.h"
#include "app/lazy_audio_devices.h"
#include "app/orvandel_host.h"
#include "app/quit_guard.h"
#include "app/shell_app.h"
#include "app/window_appearance.h"
#include "editor/area/wave_summary.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor_initialize.h"
#include "editor/editor_tool_editor.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "shell/app_host.h"
#include "shell/home/start_screen.h"
#include "shell/learn/learn_panel.h"
#include "shell/learn/running_lesson.h"
#include "shell/learn/show_me.h"
#include "shell/settings/about_dialog.h"
#include "shell/settings/settings_environment.h"
#include "shell/settings/settings_window.h"
#include "shell/window_document_shell.h"
#include "speech/jobs/jobs.h"
#include "ui/entity_view.h"
#include "widgets/appearance.h"
#include "widgets/toast.h"

namespace sound_app::app {
namespace {

using editor::Editor;

// Forwards changes of the preferences global to the editor's observer; the application must
// outlive this object, which only refers to it.
class PreferencesObservation final : public editor::ObservableGlobal {
 public:
  explicit PreferencesObservation(ui::App& app) : app_(app) {}
  ui::Subscription observe(editor::ChangeObserver observer) override {
    return app_.observe_global<shell::prefs::PreferencesGlobal>(
        [observer = std::move(observer)](ui::App&) { return observer(); });
  }

 private:
  ui::App& app_;
};

// The AI Connect session, which the menus show while it exists.
class AiSessionObservation final : public editor::ObservableGlobal {
 public:
  // Takes the session's id rather than an entity handle, so observing the session does not own it.
  AiSessionObservation(ui::App& app, ui::EntityId session) : app_(app), session_(session) {}
  ui::Subscription observe(editor::ChangeObserver observer) override {
    return app_.observe(session_, [observer = std::move(observer)](ui::App&) { return observer(); });
  }

 private:
  ui::App& app_;
  ui::EntityId session_;
};

// Runs the editor's repeating work and holds the timer handles for as long as the window's parts
// are kept.
class WindowTasks final : public editor::WindowTasks {
 public:
  WindowTasks(ui::App& app, ui::WindowHandle window) : app_(app), window_(window) {}
  void spawn_periodic(std::chrono::nanoseconds period, std::function<bool()> tick) override {
    // The handle is allocated first because the callback must reach a timer that is only assigned
    // once scheduling returns. The callback keeps it weakly; a strong pointer would let it keep
    // its own handle alive after `timers_` has dropped it.
    auto timer = std::make_shared<ui::TimerHandle>();
    *timer = app_.schedule_repeating(std::chrono::duration_cast<ui::Duration>(period),
                                     [tick = std::move(tick), weak = std::weak_ptr(timer)](ui::App&) {
                                       // True means carry on; the first false cancels the timer.
                                       // If the handle is already gone, there is nothing left to
                                       // cancel.
                                       if (tick()) return;
                                       if (auto ending = weak.lock()) ending->cancel();
                                     });
    timers_.push_back(std::move(timer));
  }
  void set_close_guard(std::function<bool()> guard) override { guard_window_close(app_, window_, std::move(guard)); }

 private:
  ui::App& app_;
  ui::WindowHandle window_;
  std::vector<std::shared_ptr<ui::TimerHandle>> timers_;
};

// The start screen, drawn while no document is open, the editor's tour (the guides' cards and the
// tasks' tours, which the editor draws over its window), the compact learn panel of the editor's
// learn column, the running lesson whose checklist the editor shows, and the registry of the
// editor's background jobs.
class WindowViews final : public editor::WindowViews {
 public:
  WindowViews(ui::App& app, ui::WindowHandle window) : app_(app), window_(window) {}
  ui::Entity<shell::home::view::StartScreen> create_start_screen(l10n::TextGetter search_hint) override {
    start_screen_ = shell::home::view::create_start_screen(window_, search_hint,
                                                           std::string(shell::app().display_name), app_);
    return start_screen_;
  }
  ui::Entity<ui::components::tour::Tour> create_tour() override {
    return app_.new_entity<ui::components::tour::Tour>();
  }
  ui::Entity<shell::learn::LearnPanel> create_learn_panel() override {
    learn_panel_ = shell::learn::make_learn_panel(false, std::string(shell::app().display_name),
                                                  shell::learn::open_sample_by_id, app_);
    return learn_panel_;
  }
  ui::Entity<doc::jobs::Jobs> create_job_registry() override { return app_.new_entity<doc::jobs::Jobs>(); }
  // The reference points into this object, so it is valid only while the window's parts are kept.
  editor::RunningGuide& running_guide() override { return lesson_; }
  ui::AnyElement render_start_screen(ui::ViewContext&) override {
    // An empty element stands in until `create_start_screen` has run; afterwards the same entity
    // the editor received is drawn.
    return start_screen_ ? shell::home::view::start_screen_element(start_screen_) : ui::div().into_any_element();
  }
  ui::AnyElement render_learn_panel(ui::ViewContext&) override {
    if (!learn_panel_) return ui::div().into_any_element();
    return ui::entity_view(learn_panel_);
  }
  void apply_reduce_motion() override { shell::prefs::reduce_motion_enabled(app_); }

 private:
  ui::App& app_;
  ui::WindowHandle window_;
  ui::Entity<shell::home::view::StartScreen> start_screen_;
  ui::Entity<shell::learn::LearnPanel> learn_panel_;
  // Initialised from `app_`, so `app_` has to stay declared above it.
  shell::learn::RunningLesson lesson_{app_};
};

// Counts the host's presets and templates afresh on each call; the content is referenced, not
// copied, and must outlive the window's parts.
class ContentCounts final : public editor::AppContent {
 public:
  explicit ContentCounts(const shell::AppContent& content) : content_(content) {}
  std::size_t new_document_preset_count() override { return content_.new_document_presets().size(); }
  std::size_t template_count() override { return content_.templates().size(); }

 private:
  const shell::AppContent& content_;
};

// Applies the editor's requests to the menus, the appearance and the window. The appearance is
// read from the current preferences on each call, so a changed preference has to be stored before
// `apply_appearance` runs.
class Operations final : public editor::EditorOperations {
 public:
  Operations(ui::App& app, ui::WindowHandle window, std::function<void(ui::App&)> rebuild_menus)
      : app_(app), window_(window), rebuild_menus_(std::move(rebuild_menus)) {}
  void rebuild_menu_bar() override { rebuild_menus_(app_); }
  void apply_appearance() override {
    ui::set_appearance(static_cast<std::uint8_t>(shell::prefs::Preferences::current(app_).appearance), app_);
  }
  void refresh() override {
    if (ui::Window* window = app_.find_window(window_.id)) window->refresh();
  }
  // The player's periodic work joins the editor with the player.
  void periodic_update(bool) override {}

 private:
  ui::App& app_;
  ui::WindowHandle window_;
  std::function<void(ui::App&)> rebuild_menus_;
};

// Turns the editor's toast into the kit's own. The button's action takes no view context, so the
// wrapper discards it; a toast without a button gets no action.
class Notices final : public editor::NoticeSink {
 public:
  explicit Notices(ui::App& app) : app_(app) {}
  void show_toast(editor::Toast toast) override {
    std::optional<ui::ToastAction> action;
    if (toast.button) {
      action = ui::ToastAction{std::move(toast.button->label),
                               [run = std::move(toast.button->run)](ui::ViewContext&) { run(); }};
    }
    ui::show_toast(ui::Toast{.message = std::move(toast.message), .action = std::move(action), .is_error = toast.error},
                   app_);
  }

 private:
  ui::App& app_;
};

// Fills in the services an editor gets from the application. `notices` is kept as a pointer and
// must outlive the editor; the caller still has to set `shell` and, where there is a settings
// environment, `models`.
editor::EditorServices editor_services(editor::NoticeSink& notices) {
  // It keeps nothing between builds, so one serves every window.
  static editor::ParallelSummaryBuilder summaries;
  editor::EditorServices services;
  services.notices = &notices;
  services.summaries = &summaries;
  services.journal = editor::TabJournals::current();
  services.data_folder = shell::data_folder();
  services.make_demo = [](const std::filesystem::path& folder) { return write_demo_session(folder, program_demo_writers()); };
  services.open_settings = [](std::string_view page, ui::App& app) {
    shell::settings::show_settings(shell::settings::SettingsPage::app(std::string(page)), app);
  };
  services.open_about = [](ui::Window& window) {
    shell::settings::open_about_dialog(window, std::string(shell::app().display_name));
  };
  return services;
}

// What an editor window's set-up was given, and its editor, kept while the window is open.
struct EditorWindowParts {
  ui::WindowHandle window;
  PreferencesObservation preferences;
  std::optional<AiSessionObservation> ai_session;
  Notices notices;
  WindowTasks tasks;
  WindowViews views;
  std::optional<ContentCounts> content;
  Operations operations;
  shell::WindowDocumentShell document_shell;
};

// The audio devices every editor window plays and records on, one set for the app.
struct AppAudioDevices {
  // On the heap, so the raw pointers given to editors stay valid if the global itself is moved.
  std::unique_ptr<LazyAudioDevices> library = std::make_unique<LazyAudioDevices>();
};

engine::DeviceLibrary* audio_devices(ui::App& app) {
  if (!app.has_global<AppAudioDevices>()) app.set_global(AppAudioDevices{});
  return app.global<AppAudioDevices>().library.get();
}

struct KeptEditorWindows {
  std::vector<std::shared_ptr<EditorWindowParts>> parts;
};

// The first call creates the list and registers one close handler that serves all windows. On
// close, the handler removes the parts whose window id matches, which destroys them if nothing
// else shares them.
void keep_editor_window(ui::App& app, std::shared_ptr<EditorWindowParts> parts) {
  if (!app.has_global<KeptEditorWindows>()) {
    app.set_global(KeptEditorWindows{});
    app.on_window_closed([](ui::WindowId closed, ui::App& a) {
         std::erase_if(a.global<KeptEditorWindows>().parts, [closed](const auto& kept) { return kept->window.id == closed; });
       })
        .detach();
  }
  app.global<KeptEditorWindows>().parts.push_back(std::move(parts));
}

}  // namespace

// The window closes when the callback gives true. A confirmed quit short-circuits the test, so the
// guard is not consulted then; if the window is not found, the guard is simply discarded.
void guard_window_close(ui::App& app, ui::WindowHandle window, std::function<bool()> guard) {
  if (ui::Window* shown = app.find_window(window.id)) {
    shown->on_should_close([guard = std::move(guard)](ui::ViewContext&) {
      return shell::quit_guard::quit_confirmed() || guard();
    });
  }
}

std::expected<OpenedEditor, ui::Error> open_editor_window(ui::App& app, const ui::WindowOptions& options,
                                                          shell::prefs::RecentFiles recent_files,
                                                          std::function<void(ui::App&)> rebuild_menus) {
  // The callback moves `rebuild_menus` out and captures by reference, so it may run only once and
  // only during this call.
  auto opened = app.open_window_with(options, [&](ui::WindowHandle window, ui::App& app) {
    follow_window_appearance(app, window);
    // The parts reach their heap address before a pointer into them is taken; the two optionals
    // are filled in place afterwards.
    auto parts = std::make_shared<EditorWindowParts>(EditorWindowParts{
        .window = window,
        .preferences = PreferencesObservation(app),
        .ai_session = std::nullopt,
        .notices = Notices(app),
        .tasks = WindowTasks(app, window),
        .views = WindowViews(app, window),
        .content = std::nullopt,
        .operations = Operations(app, window, std::move(rebuild_menus)),
        .document_shell = shell::WindowDocumentShell(app),
    });
    // Looked up once, so a session has to be installed before the window opens to be observed;
    // `editor_start_up` keeps that order.
    if (const auto session = shell::ai::find_session(app)) parts->ai_session.emplace(app, session->id());
    if (app.has_global<shell::AppHostGlobal>()) parts->content.emplace(app.global<shell::AppHostGlobal>().host->home_content());
    editor::EditorNeighbours neighbours{
        .preferences = parts->preferences,
        .ai_session = parts->ai_session ? &*parts->ai_session : nullptr,
        .window = parts->tasks,
        .views = parts->views,
        .content = parts->content ? &*parts->content : nullptr,
        .operations = parts->operations,
        .data_folder = shell::data_folder(),
        .services = editor_services(parts->notices),
        .handle = window,
        .devices = audio_devices(app),
        .app_name = shell::app().display_name,
    };
    neighbours.services.shell = &parts->document_shell;
    if (app.has_global<shell::settings::SettingsEnvironment>()) {
      neighbours.services.models = app.global<shell::settings::SettingsEnvironment>().models;
    }
    ui::Entity<Editor> editor = editor::editor_initialize(app, neighbours, std::move(recent_files));
    // The shell gets the editor only now, as the editor was made with a pointer to the shell. The
    // weak handle keeps the parts from owning the editor.
    parts->document_shell.attach(editor.downgrade());
    if (const auto screen = editor.read(app).start_screen) parts->document_shell.attach_start_screen(screen.downgrade());
    editor::set_current_tool_editor(app, window, editor.downgrade());
    // Gives up the local owner; from here the global list keeps the parts alive that the editor
    // refers to.
    keep_editor_window(app, std::move(parts));
    return editor;
  });
  if (!opened) return std::unexpected(opened.error());
  // Braces evaluate left to right, so the window is read from the editor before its handle is
  // moved out.
  return OpenedEditor{opened->read(app).window, std::move(*opened)};
}

}  // namespace sound_app::app
