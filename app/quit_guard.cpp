/*
 * Decides whether the process may end and carries a quit through. A request with unsaved work is
 * cancelled and sent on as a message; `handle_quit_request` then starts the review, and `quit_app`
 * keeps the work, sets the confirmed flag and quits, so that the next answer is to terminate. The
 * flag and the sender are process-wide, while the quit hooks live in a global of the app.
 */
#include "app/quit_guard.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "document/unsaved_work.h"
#include "editor/editor.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "shell/review_then_continue.h"

namespace shell::quit_guard {
namespace {

using sound_app::app::QuitRequest;

std::atomic<bool> confirmed_flag{false};

struct SenderCell {
  std::mutex mutex;
  std::optional<base::Sender<QuitRequest>> sender;
};

SenderCell& sender_cell() {
  static auto* cell = new SenderCell();  // read until the process ends
  return *cell;
}

}  // namespace

Answer should_terminate(bool confirmed, bool unsaved, const base::Sender<QuitRequest>* sender) {
  // The flag outranks unsaved work: confirmed and unsaved together still terminate, or the
  // application's own quit would be cancelled again.
  if (confirmed || !unsaved) return Answer::TerminateNow;
  if (sender == nullptr) return Answer::Cancel;
  (void)sender->send(QuitRequest{});
  return Answer::Cancel;
}

Answer quit_guard_should_terminate() {
  SenderCell& cell = sender_cell();
  // Held through the send, because the pointer passed below leads into the cell. The mutex is not
  // recursive, so sending must not call back into this function or the setter on the same thread.
  const std::lock_guard lock(cell.mutex);
  return should_terminate(quit_confirmed(), sound_app::document::UNSAVED_WORK.load(),
                          cell.sender ? &*cell.sender : nullptr);
}

bool quit_confirmed() { return confirmed_flag.load(); }
void confirm_quit() { confirmed_flag.store(true); }

void set_quit_request_sender(base::Sender<QuitRequest> sender) {
  SenderCell& cell = sender_cell();
  const std::lock_guard lock(cell.mutex);
  if (!cell.sender) cell.sender.emplace(std::move(sender));
}

}  // namespace shell::quit_guard

namespace shell {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

struct QuitHooks {
  std::vector<std::function<void(ui::App&)>> hooks;
  bool ran = false;
};

void keep_work(ui::App& app) {
  if (app.has_global<CurrentEditor>()) {
    const ui::WeakEntity<Editor> editor = app.global<CurrentEditor>().editor;
    (void)sound_app::editor::keep_work_for_recovery(app, &editor);
  } else {
    (void)sound_app::editor::keep_work_for_recovery(app, nullptr);
  }
}

// The order matters: the work is kept while the app still runs, and the flag is set before the
// quit that makes the guard answer.
void keep_work_and_quit(ui::App& app) {
  keep_work(app);
  quit_guard::confirm_quit();
  app.quit();
}

std::optional<ui::WindowHandle> main_window(ui::App& app) {
  if (!app.has_global<MainWindow>()) return std::nullopt;
  const auto& window = app.global<MainWindow>().window;
  if (!window || window->id == 0) return std::nullopt;
  return window;
}

}  // namespace

void quit_app(ui::App& app) { keep_work_and_quit(app); }

void handle_quit_request(ui::App& app) {
  const std::optional<ui::WindowHandle> window = main_window(app);
  const std::optional<ui::Entity<Editor>> editor = current_editor(app);
  if (!window || !editor) {
    keep_work_and_quit(app);
    return;
  }
  const auto reviewed = app.update_window(*window, [&](ui::Window&, ui::App& updating) {
    // A running take is finished before the review, which then asks about the session it went
    // into.
    editor->update(updating, [](Editor& e, EditorContext& cx) { e.finish_take_before_closing(cx); });
    review_then_continue(updating, quit_app);
  });
  // `reviewed` tells only whether the window could be updated, not how the review went.
  if (!reviewed && reviewed.error().kind == ui::Error::Kind::WindowNotFound) keep_work_and_quit(app);
}

void on_window_closed(ui::App& app) {
  const std::vector<ui::WindowHandle> open = app.windows();
  if (open.empty()) {
    app.quit();
    return;
  }
  const std::optional<ui::WindowHandle> window = main_window(app);
  // With no known main window, the remaining windows keep the app running.
  if (window && std::ranges::find(open, *window) == open.end()) app.quit();
}

void on_app_quit(ui::App& app, std::function<void(ui::App&)> hook) {
  if (!app.has_global<QuitHooks>()) app.set_global(QuitHooks{});
  app.global<QuitHooks>().hooks.push_back(std::move(hook));
}

void run_quit_hooks(ui::App& app) {
  if (!app.has_global<QuitHooks>()) return;
  QuitHooks& quit_hooks = app.global<QuitHooks>();
  // Set before the hooks run, so a hook that gets back here returns at once. The list is moved out
  // first, so a hook that registers another does not disturb the loop; the newcomer is not run.
  if (std::exchange(quit_hooks.ran, true)) return;
  for (auto& hook : std::exchange(quit_hooks.hooks, {})) hook(app);
}

}  // namespace shell
