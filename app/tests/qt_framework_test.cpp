/*
 * Runs a real Qt application without a display and checks three things in a single run: an opened
 * file reaches the handler, the desktop file name is set and the quit hook runs once. The handler
 * is set before the run, and the start callback sends the event and then asks to quit.
 */
#include "app/qt_framework.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/orvandel_app.h"
#include "app/quit_guard.h"
#include "app/shell_app.h"

namespace sound_app::app {
namespace {

TEST(QtFrameworkTest, PassesOpenedFilesOnNamesTheDesktopFileAndRunsTheQuitHooksOnce) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  shell::set_app(orvandel_app());
  char name[] = "orvandel";
  char* argv[] = {name, nullptr};
  QtFramework framework(1, argv);
  framework.create_application();
  std::vector<std::string> opened_files;
  framework.set_open_files_handler([&](std::vector<std::string> paths) { opened_files = std::move(paths); });
  QString desktop_file;
  int hooks = 0;
  framework.run([&](ui::App& app) {
    // sendEvent delivers the event before it returns, so the handler has its path before the quit
    // below.
    QFileOpenEvent dropped(QString("/music/dropped on the dock.wav"));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &dropped);
    desktop_file = QGuiApplication::desktopFileName();
    shell::on_app_quit(app, [&](ui::App&) { ++hooks; });
    app.quit();
  });
  // The plain path arrives as a file URL, with each space written as %20.
  EXPECT_EQ(opened_files, std::vector<std::string>{"file:///music/dropped%20on%20the%20dock.wav"});
  EXPECT_EQ(desktop_file, "hu.zorvik.sound");
  EXPECT_EQ(hooks, 1);
}

}  // namespace
}  // namespace sound_app::app
