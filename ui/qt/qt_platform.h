#pragma once

// The platform on Qt: host widgets for windows, queued calls into the main thread, a
// single-shot QTimer for the next timer deadline, and the global QThreadPool.

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <optional>

#include "ui/app.h"
#include "ui/menu_bar.h"
#include "ui/platform.h"
#include "ui/qt/fonts.h"

namespace ui::qt {

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  void set_app(App* app) { app_ = app; }

  [[nodiscard]] std::expected<std::unique_ptr<PlatformWindow>, Error> open_window(
      Window& window, const WindowOptions& options) override;
  void wake_main() override;
  void wake_at(Duration deadline) override;
  void run_background(std::function<void()> work) override;
  TextMeasurer& text_measurer() override { return measurer_; }
  void quit() override;
  void set_menus(App& app, const std::vector<MenuBarMenu>& menus, Window* carrier) override;
  void set_menu_colors(const MenuBarColors& colors) override;

 protected:
  App* app() const { return app_; }

 private:
  App* app_ = nullptr;
  QObject context_;
  QTimer timer_;
  std::atomic<bool> wake_pending_{false};
  QtTextMeasurer measurer_;
  // The bar shown last: parentless on macOS, else a child of its carrier's host widget.
  QPointer<QMenuBar> menu_bar_;
  // The colours of the bars in a window; none: the platform's.
  std::optional<MenuBarColors> menu_colors_;
};

}  // namespace ui::qt
