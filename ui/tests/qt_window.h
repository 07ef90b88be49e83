#pragma once

// A window of an app on the Qt platform itself (its host widget, offscreen), for the tests of
// what lies on the Qt side.

#include <gtest/gtest.h>

#include <memory>

#include "ui/app.h"
#include "ui/qt/host_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace ui::test {

struct QtWindow {
  Harness make_sure_qt_runs;
  std::unique_ptr<App> app;
  Window* window = nullptr;
  qt::HostWidget* widget = nullptr;

  explicit QtWindow(RootView view) {
    auto platform = std::make_unique<qt::QtPlatform>();
    qt::QtPlatform* raw = platform.get();
    app = std::make_unique<App>(std::move(platform), std::make_shared<SteadyClock>());
    raw->set_app(app.get());
    WindowOptions options;
    options.size = {400, 300};
    auto handle = app->open_window(options, std::move(view));
    EXPECT_TRUE(handle.has_value());
    window = app->find_window(handle->id);
    widget = static_cast<qt::HostWindow*>(window->platform_window())->widget();
    app->run_main_queue();
  }
};

}  // namespace ui::test
