#include "app/qt_quit_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>

#include "app/quit_guard.h"
#include "base/log.h"
#include "editor/editor.h"
#include "shell/current_editor.h"

namespace shell::quit_guard {
namespace {

std::array<int, 2> signal_pipe{-1, -1};

extern "C" void on_quit_signal(int) {
  const int saved = errno;
  const char byte = 1;
  (void)!write(signal_pipe[1], &byte, 1);
  errno = saved;
}

// Qt's quit event, sent for QCoreApplication::quit() and for the platform's own request, is
// answered here: terminate now ends the loop at once (without asking the windows again),
// cancel swallows it.
class QuitEventFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
      if (quit_guard_should_terminate() == Answer::TerminateNow) QCoreApplication::exit(0);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

void install_signal_pipe(QObject* owner) {
  if (pipe2(signal_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    ORV_LOG_WARN("shell::quit_guard", "the quit signals cannot be caught: no pipe");
    return;
  }
  auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    std::array<char, 64> drained{};
    while (read(signal_pipe[0], drained.data(), drained.size()) > 0) {
    }
    QCoreApplication::quit();
  });
  struct sigaction action{};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

void install(ui::App& app) {
  auto* filter = new QuitEventFilter();
  filter->setParent(QCoreApplication::instance());  // deleted with the application
  QCoreApplication::instance()->installEventFilter(filter);
  install_signal_pipe(filter);
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The session may end without waiting for a review: the work is kept for recovery now.
    QObject::connect(gui, &QGuiApplication::commitDataRequest, filter, [&app](QSessionManager&) {
      const ui::WeakEntity<sound_app::editor::Editor> editor =
          app.has_global<CurrentEditor>() ? app.global<CurrentEditor>().editor : ui::WeakEntity<sound_app::editor::Editor>();
      (void)sound_app::editor::keep_work_for_recovery(app, &editor);
    });
  }
}

}  // namespace shell::quit_guard
