#include "ui/qt/qt_platform.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>

#include "ui/qt/host_window.h"

namespace ui::qt {

QtPlatform::QtPlatform() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &context_, [this] {
    if (app_) app_->run_main_queue();
  });
}

QtPlatform::~QtPlatform() { QThreadPool::globalInstance()->waitForDone(); }

std::expected<std::unique_ptr<PlatformWindow>, Error> QtPlatform::open_window(Window& window,
                                                                              const WindowOptions& options) {
  return std::make_unique<HostWindow>(window, options);
}

void QtPlatform::wake_main() {
  if (wake_pending_.exchange(true)) return;
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        wake_pending_ = false;
        if (app_) app_->run_main_queue();
      },
      Qt::QueuedConnection);
}

void QtPlatform::wake_at(Duration deadline) {
  if (!app_) return;
  const Duration wait = std::max(Duration::zero(), deadline - app_->now());
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  timer_.start(static_cast<int>(std::min<long long>(ms, 1 << 30)));
}

void QtPlatform::run_background(std::function<void()> work) {
  QThreadPool::globalInstance()->start(std::move(work));
}

void QtPlatform::quit() {
  QMetaObject::invokeMethod(&context_, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

}  // namespace ui::qt
