/*
 * Answers the shell's questions about this application and carries out its requests, for the most
 * part by handing them to the current editor, the shell's own functions, the texts or the audio
 * code. Steps for the editor take two routes: with_current_editor updates the editor by itself,
 * while with_editor goes through the main window. The editor is looked up anew on each call, so
 * one that has closed since is noticed and not used.
 */
#include "app/orvandel_host.h"

#include <type_traits>

#include "app/quit_guard.h"
#include "app/settings_rows.h"
#include "audio/opening/openable_types.h"
#include "document/session_file/read_session_thumbnail.h"
#include "shell/current_editor.h"
#include "shell/main_window_call.h"
#include "shell/recent_documents.h"
#include "shell/shell_editor.h"
#include "texts/lookup.h"
#include "texts/text_fields.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;

}  // namespace

void OrvandelHost::handle_quit_request(ui::App& app) { shell::handle_quit_request(app); }

// Opens no window update, so it needs an editor but not a main window. True means an editor was
// there and its update was called.
bool OrvandelHost::with_current_editor(ui::App& app, const shell::EditorStep& step) {
  const auto editor = shell::current_editor(app);
  if (!editor) return false;
  editor->update(app, [&](Editor& e, EditorContext& cx) { step(e, cx); });
  return true;
}

// Without a current editor the list is empty, so this is false then too.
bool OrvandelHost::has_recent_documents(ui::App& app) { return !recent_documents(app).empty(); }

void OrvandelHost::clear_recent_documents(ui::App& app) { shell::clear_recent_files(app); }

// The first string of a page is fixed, whatever the language; the title after it comes from the
// texts and is copied.
std::vector<shell::AppSettingsPage> OrvandelHost::settings_pages() const {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  return {{"Audio", std::string(texts.settings_audio), "icons/speaker.svg"},
          {"Editing", std::string(texts.settings_editing), "icons/scissors.svg"}};
}

// Finds a text by its place among the fields. Tables count as places too: with a text, a table and
// a text, index 2 gives the second text and index 1 an empty view. An index past the end gives an
// empty view as well.
std::string_view OrvandelHost::text(std::size_t index) const {
  std::string_view found;
  std::size_t position = 0;
  // A table field (such as the effects' names) takes one index and is no text of its own.
  l10n::for_each_field(l10n::texts<l10n::EditorTexts>(), [&](std::string_view, const auto& field) {
    // Decided at compile time, because assigning a table field to a string view would not compile.
    if constexpr (std::is_convertible_v<decltype(field), std::string_view>) {
      if (position == index) found = field;
    }
    // Counted outside the check, so that tables take up an index and later texts keep their
    // places.
    ++position;
  });
  return found;
}

std::vector<ui::AnyElement> OrvandelHost::settings_rows(std::string_view page, ui::ViewContext& cx) {
  return app_settings_rows(page, audio_devices_, cx);
}

// #22a55a, the green of the document title's badge.
ui::Rgba OrvandelHost::brand_color() const { return {0x22 / 255.0F, 0xa5 / 255.0F, 0x5a / 255.0F, 1.0F}; }

std::string_view OrvandelHost::craft_name() const { return l10n::texts<l10n::EditorTexts>().craft_name; }

std::shared_ptr<shell::EditorStep> OrvandelHost::new_callbacks() const { return custom_new_file(start_requests_); }

std::string_view OrvandelHost::custom_format_label() const {
  return l10n::texts<l10n::EditorTexts>().own_sample_rate_and_channels;
}

std::vector<std::string_view> OrvandelHost::openable_extensions() const { return audio::openable_extensions(); }

// Copies the paths out of the current editor as strings, so the list stays valid if the editor
// changes or closes.
std::vector<std::string> OrvandelHost::recent_documents(ui::App& app) const {
  const auto editor = shell::current_editor(app);
  if (!editor) return {};
  std::vector<std::string> paths;
  for (const auto& path : editor->read(app).recent_files.paths) paths.push_back(path.string());
  return paths;
}

// The shell's helper also hands over the window, which an editor step has no parameter for, so the
// wrapper drops it.
bool OrvandelHost::with_editor(ui::App& app, const shell::EditorStep& step) const {
  return shell::run_in_main_window(app, [&step](Editor& e, EditorContext& cx, ui::Window&) { step(e, cx); }).has_value();
}

void OrvandelHost::open_paths(std::vector<std::filesystem::path> paths, ui::App& app) const {
  shell::shell_editor(app).open_paths(std::move(paths), app);
}

void OrvandelHost::forget_recent(const std::filesystem::path& path, ui::App& app) const {
  shell::forget_recent_file(app, path);
}

// Hands back the reading function itself; no file is read here.
shell::ThumbnailReader OrvandelHost::thumbnail_reader() const { return document::read_session_thumbnail; }

bool OrvandelHost::can_open_path(const std::filesystem::path& path) const { return audio::can_open_path(path); }

std::shared_ptr<OrvandelHost> make_orvandel_host() { return std::make_shared<OrvandelHost>(); }

}  // namespace sound_app::app
