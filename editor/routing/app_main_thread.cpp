#include "editor/routing/app_main_thread.h"

#include <functional>
#include <mutex>
#include <utility>

namespace sound_app::editor {
namespace {

class AppMainThread final : public doc::jobs::MainThread {
 public:
  void bind(ui::WeakApp app) {
    const std::lock_guard lock(mutex_);
    app_ = std::move(app);
  }

  void post(std::function<void()> work) override {
    const std::lock_guard lock(mutex_);
    if (const auto app = app_.upgrade()) (*app)->post([work = std::move(work)](ui::App&) { work(); });
  }

 private:
  std::mutex mutex_;
  ui::WeakApp app_;
};

}  // namespace

doc::jobs::MainThread& app_main_thread(ui::App& app) {
  static AppMainThread main_thread;
  main_thread.bind(app.weak());
  return main_thread;
}

}  // namespace sound_app::editor
