#include "app/qt_framework.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace sound_app::app {
namespace {

TEST(QtFrameworkTest, OpensTheWindowTitledOrvandelAndClosingItEndsTheLoop) {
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
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      titles.push_back(window->title());
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      window->close();
    }
  });
  EXPECT_EQ(titles, QStringList{"Orvandel"});
}

}  // namespace
}  // namespace sound_app::app
