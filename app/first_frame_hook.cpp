/*
 * Polls until the main window exists and has drawn a frame, then saves a visible top-level widget
 * as a picture, prints two durations and ends the event loop, with exit code 0 when the picture
 * was saved and 1 when not. Without a path in the environment variable no timer is made.
 */
#include "app/first_frame_hook.h"

#ifdef ORV_TEST_HOOKS

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "shell/main_window.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

// Milliseconds since the process started (to the kernel's clock tick), -1 when unknown.
long long milliseconds_since_process_start() {
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  if (stat == nullptr) return -1;
  unsigned long long start_ticks = 0;
  // Field 22 is the start time; the command name in field 2 holds no spaces here.
  const int read = std::fscanf(stat, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                               &start_ticks);
  std::fclose(stat);
  timespec now{};
  // The starred conversions store nothing and are not counted, so a full match returns 1.
  if (read != 1 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const long long ticks = sysconf(_SC_CLK_TCK);
  // Start ticks and CLOCK_BOOTTIME both count from boot, so their difference is the process's age.
  // At 100 ticks per second, start tick 5000 is 50000 ms; a clock reading of 50.250 s then gives
  // 250.
  return now.tv_sec * 1000LL + now.tv_nsec / 1'000'000 - static_cast<long long>(start_ticks) * 1000LL / ticks;
}

}  // namespace

void install_first_frame_hook(ui::App& app) {
  const char* target = std::getenv("ORV_FIRST_FRAME_PNG");
  if (target == nullptr || *target == '\0') return;
  // The first printed duration counts from here, when the hook is installed.
  const auto made = std::chrono::steady_clock::now();
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [&app, poll, made, path = QString::fromUtf8(target)] {
    // Early ticks can come before the main window is set up; they return and leave the timer
    // running.
    if (!app.has_global<shell::MainWindow>() || !app.global<shell::MainWindow>().window) return;
    const ui::Window* window = app.find_window(app.global<shell::MainWindow>().window->id);
    if (window == nullptr || window->frame_count() == 0) return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      // Stopped before the grab, so no later tick can save or exit a second time.
      poll->stop();
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - made);
      std::fprintf(stderr, "first frame after %lld ms (%lld ms after the process started)\n",
                   static_cast<long long>(elapsed.count()), milliseconds_since_process_start());
      const bool saved = widget->grab().save(path, "PNG");
      QCoreApplication::exit(saved ? 0 : 1);
      return;
    }
  });
  poll->start(5);
}

}  // namespace sound_app::app

#endif
