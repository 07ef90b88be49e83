#include "shell/home/home_content.h"

#include <utility>

namespace shell::home::view {

AppHost* installed_host(ui::App& app) {
  if (!app.has_global<AppHostGlobal>()) return nullptr;
  return app.global<AppHostGlobal>().host.get();
}

const AppContent* installed_content(ui::App& app) {
  AppHost* host = installed_host(app);
  return host ? &host->home_content() : nullptr;
}

ui::ActivateFn entry_action(std::shared_ptr<const EditorStep> step) {
  return [step = std::move(step)](ui::ViewContext& cx) {
    if (!step || !*step) return;
    cx.app().defer([step](ui::App& app) {
      if (const AppContent* content = installed_content(app)) (void)content->with_editor(app, *step);
    });
  };
}

void open_document_paths(std::vector<std::filesystem::path> paths, ui::App& app) {
  if (const AppContent* content = installed_content(app)) content->open_paths(std::move(paths), app);
}

}  // namespace shell::home::view
