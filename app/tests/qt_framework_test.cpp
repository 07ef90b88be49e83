#include "app/qt_framework.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace sound_app::app {
namespace {

TEST(QtFrameworkTest, OpensTheWindowTitledOrvandelPassesOpenedFilesOnAndEndsWithTheWindow) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char name[] = "orvandel";
  char* argv[] = {name, nullptr};
  QtFramework framework(1, argv);
  framework.create_application();
  std::vector<std::string> opened_files;
  framework.set_open_files_handler([&](std::vector<std::string> paths) { opened_files = std::move(paths); });
  QStringList titles;
  framework.run([&] {
    framework.open_window("Orvandel");
    QFileOpenEvent dropped(QString("/music/dropped on the dock.wav"));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &dropped);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      titles.push_back(window->title());
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      window->close();
    }
  });
  EXPECT_EQ(titles, QStringList{"Orvandel"});
  EXPECT_EQ(opened_files, std::vector<std::string>{"/music/dropped on the dock.wav"});
}

}  // namespace
}  // namespace sound_app::app
