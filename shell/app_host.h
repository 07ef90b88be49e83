#pragma once

// The two interfaces through which the shell (quit handling, settings, start screen, learn
// panel, AI Connect) reaches the application it runs: the host, installed once at launch as a
// global, and the content provider the host hands out. The application implements both.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editor/editor.h"
#include "shell/home/sample.h"
#include "shell/learn/guides.h"
#include "ui/app.h"
#include "ui/color.h"
#include "ui/element.h"
#include "ui/image.h"
#include "ui/view_context.h"

namespace shell {

// One of the application's own settings pages.
struct AppSettingsPage {
  std::string_view name;
  std::string title;  // in the current language, made when asked
  std::string_view icon;
  friend bool operator==(const AppSettingsPage&, const AppSettingsPage&) = default;
};

using EditorStep = std::function<void(sound_app::editor::Editor&, sound_app::editor::EditorContext&)>;

// An entry of the start screen's and learn panel's lists (built-in entries, new-document
// presets, templates, samples, guides).
struct HomeEntry {
  std::string id;
  std::string title;
  std::string subtitle;
  // Words the search reads besides the title and the subtitle.
  std::string keywords;
  // An icon path such as "icons/mic.svg".
  std::string icon;
  // What choosing the entry runs on the current editor; none runs nothing.
  std::shared_ptr<const EditorStep> action;
  friend bool operator==(const HomeEntry&, const HomeEntry&) = default;
};

// What a recent document's card shows instead of the document's own picture: an image of the
// application's, a lock, or the plain file icon.
struct ThumbnailImage {
  ui::Image image;
};
struct ThumbnailLock {};
struct ThumbnailFile {};
using ThumbnailOverride = std::variant<ThumbnailImage, ThumbnailLock, ThumbnailFile>;

// Reads the picture of a document file: its bytes, or none. Runs on background threads.
using ThumbnailReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::filesystem::path&)>;

// The application's content: what the start screen and the learn panel ask of it. Its
// operations in the order of their slots.
class AppContent {
 public:
  virtual ~AppContent() = default;
  virtual std::uint16_t content_revision() const = 0;
  virtual ui::Rgba brand_color() const = 0;
  virtual std::string_view craft_name() const = 0;
  virtual std::vector<HomeEntry> built_in_entries() const = 0;
  virtual std::vector<HomeEntry> new_document_presets() const = 0;
  // A callback object of its own for each caller.
  virtual std::shared_ptr<EditorStep> new_callbacks() const = 0;
  virtual std::string_view custom_format_label() const = 0;
  virtual std::vector<HomeEntry> templates() const = 0;
  virtual std::vector<home::Sample> samples() const = 0;
  virtual std::vector<learn::Guide> guides() const = 0;
  // An element to place in an open guide's page; none shows the guide alone.
  virtual std::optional<ui::AnyElement> guide_extra_element(std::string_view guide_id, ui::ViewContext& cx) const = 0;
  virtual std::vector<std::string_view> openable_extensions() const = 0;
  // The current editor's recent documents; empty without an editor.
  virtual std::vector<std::string> recent_documents(ui::App& app) const = 0;
  // Runs `step` with the current editor; false without one.
  virtual bool with_editor(ui::App& app, const EditorStep& step) const = 0;
  // Opens each path in the current editor after the current update; nothing without one.
  virtual void open_paths(std::vector<std::filesystem::path> paths, ui::App& app) const = 0;
  virtual ThumbnailReader thumbnail_reader() const = 0;
  // None lets the card show the document's own picture.
  virtual std::optional<ThumbnailOverride> thumbnail_override(const std::filesystem::path& path) const = 0;
  virtual bool can_open_path(const std::filesystem::path& path) const = 0;
  virtual bool reduce_motion_applies() const = 0;
  virtual std::optional<std::string> start_subtitle() const = 0;
  virtual bool shows_start_extras() const = 0;
  virtual std::vector<HomeEntry> start_notices() const = 0;
  // The icon of the application's tile, such as "icons/audio-waveform.svg".
  virtual std::string_view app_icon() const = 0;
  // Takes every entry equal to `path` (component by component) off the current editor's recent
  // documents and saves the list; nothing without an editor.
  virtual void forget_recent(const std::filesystem::path& path, ui::App& app) const = 0;
};

// The application's host interface, in the order of its slots.
class AppHost {
 public:
  virtual ~AppHost() = default;
  virtual void handle_quit_request(ui::App& app) = 0;
  // Runs `step` with the current editor; false without one.
  virtual bool with_current_editor(ui::App& app, const EditorStep& step) = 0;
  virtual bool uses_documents() const = 0;
  virtual bool has_recent_documents(ui::App& app) = 0;
  virtual void clear_recent_documents(ui::App& app) = 0;
  virtual std::vector<AppSettingsPage> settings_pages() const = 0;
  // A text of the application's own, by its index in the editor's texts; "" past the end.
  virtual std::string_view text(std::size_t index) const = 0;
  virtual const AppContent& home_content() const = 0;
  // The application's rows for a settings page, by the page's id tail ("General", "Audio"...).
  virtual std::vector<ui::AnyElement> settings_rows(std::string_view page, ui::ViewContext& cx) = 0;
};

// The global that holds the host.
struct AppHostGlobal {
  std::shared_ptr<AppHost> host;
};

}  // namespace shell
