#pragma once

#include <optional>

#include "ui/app.h"

namespace shell {

// The application global holding the remembered main window, set when the first window
// opens. A handle whose window has closed leads nowhere ("window not found").
struct MainWindow {
  std::optional<ui::WindowHandle> window;
};

}  // namespace shell
