/*
 * Carries calls from the app over to Qt's event loop and back. Wake-ups and quit requests are
 * posted as queued calls on context_, the deadline timer fires on the same object, and both
 * wake-ups and timeouts end in the app's run_main_queue. Menu choices come back through
 * raise_from_menu, which picks the window that takes the action. Until set_app has supplied an
 * app, wake-ups and deadlines run nothing.
 */
#include "ui/qt/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>

#include "ui/input/dispatch.h"
#include "ui/qt/host_window.h"
#include "ui/qt/qt_menu_bar.h"

namespace ui::qt {

QtPlatform::QtPlatform() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &context_, [this] {
    if (app_) app_->run_main_queue();
  });
}

QtPlatform::~QtPlatform() {
  // Null if the host widget has already destroyed the bar as its child; deleting null does
  // nothing.
  delete menu_bar_.data();
  // Blocks until the work run_background handed to the pool is done, so none of it outlives the
  // platform.
  QThreadPool::globalInstance()->waitForDone();
}

std::expected<std::unique_ptr<PlatformWindow>, Error> QtPlatform::open_window(Window& window,
                                                                              const WindowOptions& options) {
  return std::make_unique<HostWindow>(window, options);
}

void QtPlatform::wake_main() {
  // Wakes that arrive while one is pending fold into it.
  if (wake_pending_.exchange(true)) return;
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        // Cleared before the queue runs, so a wake raised during the run posts another call
        // instead of being lost.
        wake_pending_ = false;
        if (app_) app_->run_main_queue();
      },
      Qt::QueuedConnection);
}

void QtPlatform::wake_at(Duration deadline) {
  if (!app_) return;
  const Duration wait = std::max(Duration::zero(), deadline - app_->now());
  // Rounded up so that the timer does not aim short of the deadline: 1.2 ms becomes 2 ms. The cap
  // of 2^30 ms, about 12 days, keeps the count within int.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  timer_.start(static_cast<int>(std::min<long long>(ms, 1 << 30)));
}

void QtPlatform::run_background(std::function<void()> work) {
  QThreadPool::globalInstance()->start(std::move(work));
}

void QtPlatform::quit() {
  QMetaObject::invokeMethod(&context_, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

namespace {

// A menu item's action goes to the active window, else to the bar's window, else to the
// app-wide handler.
void raise_from_menu(App& app, const Action& action, WindowHandle carrier) {
  Window* target = nullptr;
  if (const auto* host = dynamic_cast<const HostWidget*>(QApplication::activeWindow())) target = host->window_of();
  if (!target) target = app.find_window(carrier.id);
  app.update([&](App& a) {
    if (target) {
      dispatch_action(*target, a, action);
    } else {
      dispatch_app_action(a, action);
    }
  });
}

}  // namespace

void QtPlatform::set_menus(App& app, const std::vector<MenuBarMenu>& menus, Window* carrier) {
  // Rebuilt whole; the old bar goes once the event that may have chosen one of its items is over.
  if (menu_bar_) {
    menu_bar_->hide();
    menu_bar_->deleteLater();
  }
#ifdef __APPLE__
  constexpr bool kWithServices = true;
  auto* bar = new QMenuBar(nullptr);
#else
  constexpr bool kWithServices = false;
  auto* host = carrier ? dynamic_cast<HostWindow*>(carrier->platform_window()) : nullptr;
  if (!host) return;
  auto* bar = new QMenuBar(host->widget());
#endif
  // Held as an id, since the choice of an item comes later than this call; 0 stands for no
  // carrier.
  const WindowHandle carrier_handle{carrier ? carrier->id() : 0};
  fill_menu_bar(*bar, menus, keymap(app),
                {.with_services = kWithServices,
                 .raise = [&app, carrier_handle](const Action& action) { raise_from_menu(app, action, carrier_handle); }});
  menu_bar_ = bar;
#ifndef __APPLE__
  if (menu_colors_) color_menu_bar(*bar, *menu_colors_);
  host->widget()->set_menu_bar(bar);
#endif
}

void QtPlatform::set_menu_colors(const MenuBarColors& colors) {
  // The system's bar on macOS keeps the system's colours.
#ifndef __APPLE__
  menu_colors_ = colors;
  if (menu_bar_) color_menu_bar(*menu_bar_, colors);
#else
  (void)colors;
#endif
}

}  // namespace ui::qt
