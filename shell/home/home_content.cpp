/*
 * Finds the installed host and its content, and passes the start screen's actions and file paths
 * on to them. The content is looked up at the moment of use, so without a host these functions do
 * nothing.
 */
#include "shell/home/home_content.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "texts/lookup.h"
#include "widgets/toast.h"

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
    // The content is looked up inside the deferred call, since the host may differ by then. The
    // copied pointer keeps the step alive after this handler returns.
    cx.app().defer([step](ui::App& app) {
      if (const AppContent* content = installed_content(app)) (void)content->with_editor(app, *step);
    });
  };
}

void open_document_paths(std::vector<std::filesystem::path> paths, ui::App& app) {
  if (const AppContent* content = installed_content(app)) content->open_paths(std::move(paths), app);
}

void open_accepted_paths(std::span<const std::filesystem::path> paths, ui::App& app) {
  const AppContent* content = installed_content(app);
  if (!content) return;
  std::vector<std::filesystem::path> accepted;
  std::ranges::copy_if(paths, std::back_inserter(accepted),
                       [content](const std::filesystem::path& path) { return content->can_open_path(path); });
  // An empty input ends here too and shows the same notice as a list of refused files.
  if (accepted.empty()) {
    ui::show_toast(ui::Toast{.message = std::string(l10n::texts<l10n::StartTexts>().cannot_open_kind),
                             .action = std::nullopt,
                             .is_error = false},
                   app);
    return;
  }
  content->open_paths(std::move(accepted), app);
}

}  // namespace shell::home::view
