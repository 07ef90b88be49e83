/*
 * Opens a window through the Qt platform and checks that its options reach the widget, that it
 * draws at the requested size, and that closing the widget first asks the window's own check.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/element.h"
#include "ui/qt/host_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

TEST(HostWindow, OptionsReachTheWidgetAndTheCloseButtonAsksTheCheck) {
  // Not used again: it is here for what its construction sets up, and it comes first because a Qt
  // widget cannot be created before a QApplication exists.
  test::Harness make_sure_qt_runs;
  auto platform = std::make_unique<qt::QtPlatform>();
  // The App takes ownership of the platform next, so this pointer is valid only as long as the App
  // lives.
  qt::QtPlatform* raw = platform.get();
  App app(std::move(platform), std::make_shared<SteadyClock>());
  raw->set_app(&app);

  WindowOptions options;
  options.size = {300, 200};
  options.min_size = Size{120, 100};
  options.title = "<b>x</b>";
  options.transparent_title_bar = true;
  auto handle = app.open_window(options, [](ViewContext&) { return div().id("root").size_full().into_any_element(); });
  ASSERT_TRUE(handle.has_value());
  Window* window = app.find_window(handle->id);
  auto* host = static_cast<qt::HostWindow*>(window->platform_window());
  QWidget* widget = host->widget();
  EXPECT_EQ(widget->windowTitle(), QString("<b>x</b>"));
  EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(widget->minimumSize(), QSize(120, 100));
  EXPECT_EQ(window->viewport_size(), (Size{300, 200}));

  app.run_main_queue();
  ASSERT_NE(window->frame(), nullptr);
  EXPECT_EQ(window->frame()->find("root")->bounds.size, (Size{300, 200}));

  int asked = 0;
  // Refuses the first close, as 1 > 1 is false, and allows the second, as 2 > 1 is true. After
  // that the window is gone, and the pointer to it must not be used.
  window->on_should_close([&](ViewContext&) { return ++asked > 1; });
  widget->close();
  EXPECT_EQ(asked, 1);
  ASSERT_NE(app.find_window(handle->id), nullptr);
  widget->close();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(app.find_window(handle->id), nullptr);
  QApplication::processEvents();
}

}  // namespace
}  // namespace ui
