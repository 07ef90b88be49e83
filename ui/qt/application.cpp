/*
 * Starts Qt, builds the `App` on a `QtPlatform`, installs the panels and system services, and runs
 * Qt's event loop, whose exit code it returns.
 */
#include "ui/application.h"

#include <QApplication>
#include <QTimer>
#include <thread>

#include "ui/qt/fonts.h"
#include "ui/qt/qt_panels.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/qt_system_services.h"
#include "ui/services/panels.h"
#include "ui/services/system_services.h"

namespace ui {

int run_application(int argc, char** argv, std::function<void(App&)> on_launch) {
  return run_application(argc, argv, [](App&) {}, std::move(on_launch));
}

int run_application(int argc, char** argv, const std::function<void(App&)>& prepare,
                    std::function<void(App&)> on_launch) {
  QApplication qt_app(argc, argv);
  // Joined before the QApplication goes.
  std::jthread font_list(qt::load_font_list);
  // Whether the last closed window ends the program is the application's decision.
  QApplication::setQuitOnLastWindowClosed(false);
  auto platform = std::make_unique<qt::QtPlatform>();
  // The `App` takes the platform over, yet the platform needs the `App` in turn, so a plain
  // pointer is kept to join them afterwards.
  qt::QtPlatform* raw = platform.get();
  App app(std::move(platform), std::make_shared<SteadyClock>());
  raw->set_app(&app);
  set_panels(app, std::make_shared<qt::QtPanels>());
  set_system_services(app, std::make_shared<qt::QtSystemServices>());
  prepare(app);
  // Capturing by reference holds because `exec()` keeps this frame alive while the loop runs.
  app.post([&on_launch](App& a) { on_launch(a); });
  return QApplication::exec();
}

}  // namespace ui
