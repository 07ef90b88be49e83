#pragma once

// What the framework needs from the windowing system: windows, waking the main thread,
// background threads and text measurement. Qt implements it in ui/qt/; the test harness
// has an offscreen variant.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/clock.h"
#include "ui/error.h"
#include "ui/geometry.h"

namespace ui {

class App;
struct MenuBarColors;
struct MenuBarMenu;
class TextMeasurer;
class Window;
struct WindowOptions;

enum class WindowAppearance { Light, Dark };

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;
  virtual void set_title(const std::string& title) = 0;
  virtual void activate() = 0;
  virtual void minimize() = 0;
  virtual void zoom() = 0;
  virtual void start_system_move() = 0;
  virtual void title_bar_double_click(bool may_zoom, bool may_minimize) = 0;
  virtual float scale_factor() const = 0;
  virtual Size content_size() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual WindowAppearance appearance() const = 0;
  // Asks for the latest frame of the window to be shown.
  virtual void present() = 0;
  virtual void close() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  [[nodiscard]] virtual std::expected<std::unique_ptr<PlatformWindow>, Error> open_window(
      Window& window, const WindowOptions& options) = 0;
  // Thread-safe: have the main thread call `App::run_main_queue` soon.
  virtual void wake_main() = 0;
  // Have the main thread call `App::run_due_timers` at `deadline` of the app's clock.
  virtual void wake_at(Duration deadline) = 0;
  virtual void run_background(std::function<void()> work) = 0;
  virtual TextMeasurer& text_measurer() = 0;
  virtual void quit() = 0;
  // Shows the application's menus, each item with the keystroke of its action's binding: in
  // the system's bar on macOS, atop `carrier` elsewhere (nowhere without one). A platform
  // without a native bar shows nothing.
  virtual void set_menus(App&, const std::vector<MenuBarMenu>&, Window* /*carrier*/) {}
  // The colours of a bar shown in a window and of its menus, now and for the bars to come. The
  // system's own bar keeps the system's.
  virtual void set_menu_colors(const MenuBarColors&) {}
};

}  // namespace ui
