#include "ui/main_thread.h"

#include <mutex>
#include <vector>

#include "ui/app.h"

namespace ui {
namespace {

// An app's destructor takes the lock before anything of the app goes, so work posted under it
// reaches a whole app or none.
struct ServingApps {
  std::mutex mutex;
  std::vector<App*> apps;  // oldest first
};

ServingApps& serving_apps() {
  // Never destroyed: a job thread may post while the process ends.
  static auto* const apps = new ServingApps();
  return *apps;
}

}  // namespace

void post_to_main_thread(std::function<void()> work) {
  ServingApps& serving = serving_apps();
  const std::lock_guard lock(serving.mutex);
  if (serving.apps.empty()) return;
  serving.apps.back()->post([work = std::move(work)](App&) { work(); });
}

App* running_app() {
  ServingApps& serving = serving_apps();
  const std::lock_guard lock(serving.mutex);
  return serving.apps.empty() ? nullptr : serving.apps.back();
}

namespace detail {

void start_serving(App& app) {
  ServingApps& serving = serving_apps();
  const std::lock_guard lock(serving.mutex);
  serving.apps.push_back(&app);
}

void stop_serving(App& app) {
  ServingApps& serving = serving_apps();
  const std::lock_guard lock(serving.mutex);
  std::erase(serving.apps, &app);
}

}  // namespace detail
}  // namespace ui
