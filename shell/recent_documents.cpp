/*
 * Changes an editor's recent-files list and saves it straight afterwards. Forgetting and clearing
 * share a helper that finds the current editor and also asks for a redraw; adding works on the
 * editor it is given and requests none itself.
 */
#include "shell/recent_documents.h"

#include "prefs/preferences.h"
#include "shell/current_editor.h"

namespace shell {

namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

void save_recent_files(const Editor& e) {
  // Without a data folder the change stays in memory only.
  if (e.services.data_folder) {
    (void)prefs::RecentFiles::save(e.recent_files.paths, *e.services.data_folder);
  }
}

void change_current_list(ui::App& app, const std::function<void(prefs::RecentFiles&)>& change) {
  const auto editor = current_editor(app);
  if (!editor) return;
  // The lambda captures `change` by reference, so it must run before this function returns.
  editor->update(app, [&](Editor& e, EditorContext& cx) {
    change(e.recent_files);
    save_recent_files(e);
    cx.notify();
  });
}

}  // namespace

void add_recent_file(Editor& e, const std::filesystem::path& path, EditorContext& cx) {
  e.recent_files.remember(path, prefs::installed_preferences(cx.app())->shell_settings().recent_limit);
  save_recent_files(e);
}

void forget_recent_file(ui::App& app, const std::filesystem::path& path) {
  change_current_list(app, [&](prefs::RecentFiles& list) { list.forget(path); });
}

void clear_recent_files(ui::App& app) {
  change_current_list(app, [](prefs::RecentFiles& list) { list.paths.clear(); });
}

}  // namespace shell
