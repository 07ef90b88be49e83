/*
 * Provides one MainThread for the whole process that forwards work to the ui layer, built on first
 * use even if several threads ask at once.
 */
#include "editor/routing/app_main_thread.h"

#include <functional>
#include <utility>

#include "ui/main_thread.h"

namespace sound_app::editor {
namespace {

class AppMainThread final : public doc::jobs::MainThread {
 public:
  void post(std::function<void()> work) override { ui::post_to_main_thread(std::move(work)); }
};

}  // namespace

doc::jobs::MainThread& app_main_thread() {
  static AppMainThread main_thread;
  return main_thread;
}

}  // namespace sound_app::editor
