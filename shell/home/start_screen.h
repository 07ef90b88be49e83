#pragma once

// The start screen: what an editor window shows while no document is open. A sidebar with the
// application's name and its pages (Home, Templates, Samples, Learn) and Settings; a main column
// with the search field, the greeting and the page: guided tasks, new-document presets, recent
// documents and tools on Home, templates, samples, or the learn panel. A query replaces the page
// with ranked results. On the first launch the welcome sheet lies over it, and a running tour
// draws above everything. Every list, colour and action comes from the application's content;
// without it the screen is empty.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/home/file_checks.h"
#include "shell/home/start_sections.h"
#include "shell/learn/learn_panel.h"
#include "texts/lookup.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/focus.h"
#include "ui/image.h"
#include "ui/input/interactivity.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"
#include "widgets/components/tour/tour.h"

namespace shell::home::view {

// A recent document's picture, asked for under its file time (none when the time could not be
// read).
struct ThumbnailEntry {
  enum class State : std::uint8_t { Pending, Ready, None };
  std::optional<ModifiedAt> stamp;
  State state = State::Pending;
  std::optional<ui::Image> image;
};

// What the start screen asks of the system outside the render; tests count and fix them.
struct StartScreenSystem {
  // Runs on a background thread.
  std::function<FileStatus(const std::filesystem::path&)> file_status = check_file_status;
  // Seconds since the epoch, for the dates of the recent documents.
  std::function<std::int64_t()> wall_clock;
};

class StartScreen {
 public:
  StartScreen(ui::WindowHandle window, l10n::TextGetter search_hint, ui::Entity<ui::kit::TextInputState> search_input,
              ui::Entity<ui::components::tour::Tour> tour);

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<StartScreen>& self);

  // Empties the search field, returns the main column to its top when the page changes, shows
  // `chosen`.
  void select_page(StartPage chosen, ui::ViewContext& cx, ui::Context<StartScreen>& self);
  void choose_welcome_option(bool advanced, ui::Context<StartScreen>& self);
  // Stores `welcomed` (and with Start the chosen mode); Start in simple mode goes Home and runs
  // the tour of the screen.
  void finish_welcome(bool start, ui::ViewContext& cx, ui::Context<StartScreen>& self);
  // The shortcuts of the root, seen for every key no focused element inside has stopped.
  void on_key_down(const ui::KeyDownEvent& event, ui::EventContext& cx, ui::Context<StartScreen>& self);
  void on_drop_paths(const std::vector<std::filesystem::path>& paths, ui::ViewContext& cx);
  // The open panel for files, several at once; the chosen files open, a cancel does nothing.
  void prompt_open(ui::ViewContext& cx, ui::Context<StartScreen>& self);
  // A finished picture read; kept only while the path's entry waits for that same file time.
  void store_thumbnail(const std::filesystem::path& path, std::optional<ModifiedAt> stamp,
                       std::optional<ui::Image> image, ui::Context<StartScreen>& self);
  // A finished file check.
  void store_file_status(const std::filesystem::path& path, FileStatus status, ui::Context<StartScreen>& self);
  // Gives the window's keyboard focus to the start screen itself.
  void take_focus(ui::App& app);
  // The content column's width, which the wide learn panel takes before it is drawn.
  void set_learn_panel_width(float width, ui::App& app);

  ui::WindowHandle window;
  // The application's display name.
  std::string app_name = "Orvandel";
  ui::FocusHandle focus;
  ui::Entity<ui::kit::TextInputState> search_input;
  // The search field's hint, read in the current language at every render.
  l10n::TextGetter search_hint;
  StartPage page = StartPage::Home;
  bool show_all_tasks = false;
  bool show_all_recent = false;
  bool welcome_advanced = false;
  float scroll = 0;
  // The width painted last, written by the paint and read by the next render.
  std::shared_ptr<float> measured_width;
  // Where the screen was painted in its window, kept the same way: the tour layer, placed in
  // window coordinates, is moved back by it.
  std::shared_ptr<ui::Point> measured_origin;
  FileStatusTable file_stamps;
  std::optional<ui::Duration> stamps_checked_at;
  std::unordered_map<std::filesystem::path, ThumbnailEntry, PathHash> thumbnails;
  // Each sample's decoded picture by its id, none for one that has none; decoded once.
  std::unordered_map<std::string, std::optional<ui::Image>> sample_pictures;
  ui::Entity<ui::components::tour::Tour> tour;
  float learn_panel_width = 0;
  // The Learn page's panel, wide; its search field sits in the page's header.
  ui::Entity<learn::LearnPanel> learn_panel;
  StartScreenSystem system;
  std::vector<ui::Subscription> subscriptions;

 private:
  // The recent list without the documents known to be missing, after dropping what left it.
  std::vector<std::filesystem::path> shown_recent_paths(ui::ViewContext& cx, ui::Context<StartScreen>& self);
  FileStatusTable::StartCheck check_starter(ui::Context<StartScreen>& self);
  // Starts reading the picture of `path` unless its entry is already for `stamp`.
  void request_thumbnail(const std::filesystem::path& path, std::optional<ModifiedAt> stamp, ui::ViewContext& cx,
                         ui::Context<StartScreen>& self);
  ui::AnyElement render_sidebar(ui::ViewContext& cx, ui::Context<StartScreen>& self, bool searching);
  ui::AnyElement render_head(ui::ViewContext& cx, bool searching, bool reading_guide, const std::string& query);
  ui::AnyElement render_home(ui::ViewContext& cx, ui::Context<StartScreen>& self,
                             const std::vector<std::filesystem::path>& recent);
  ui::AnyElement render_recent(ui::ViewContext& cx, ui::Context<StartScreen>& self,
                               const std::vector<std::filesystem::path>& recent);
  ui::AnyElement render_samples(ui::ViewContext& cx);
  // The Learn page's search field and the wide learn panel.
  ui::AnyElement render_learn_search(ui::ViewContext& cx);
  ui::AnyElement render_learn_panel(ui::ViewContext& cx);
  // Whether the learn panel shows one guide in its reader rather than its list.
  bool learn_panel_reads_guide(ui::App& app) const;
};

// The start screen of `window`, which takes the window's focus, redraws when the preferences
// change and applies the reduce-motion rule whenever the window's activation changes.
ui::Entity<StartScreen> create_start_screen(ui::WindowHandle window, l10n::TextGetter search_hint,
                                           std::string app_name, ui::App& app);

// Empties the text of a text input.
void clear_input_text(const ui::Entity<ui::kit::TextInputState>& input, ui::ViewContext& cx);

// The view's element in another view's tree.
ui::AnyElement start_screen_element(const ui::Entity<StartScreen>& screen);

}  // namespace shell::home::view
