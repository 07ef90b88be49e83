#pragma once

// The offscreen platform that tests and benchmarks draw frames on: the process's QApplication on
// Qt's offscreen platform, Qt's text measurement, and windows of a fixed size at pixel ratio 1
// that paint their latest frame into an image.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform.h"

namespace ui::test {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // straight alpha
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// When a window paints: each time it shows a frame, or only when asked (a benchmark that times
// painting apart from building the frame).
enum class PaintOn : std::uint8_t { Present, Request };

// What was asked of a window's platform operations, in order of kind.
struct WindowOperations {
  int minimize = 0;
  int zoom = 0;
  int system_moves = 0;
  // (may zoom, may minimise) of each title-bar double-click action.
  std::vector<std::pair<bool, bool>> double_clicks;
};

class OffscreenWindow final : public PlatformWindow {
 public:
  OffscreenWindow(Window& window, Size size, PaintOn paint_on);
  ~OffscreenWindow() override;

  void set_title(const std::string&) override {}
  void activate() override {}
  void minimize() override { ++operations_.minimize; }
  void zoom() override { ++operations_.zoom; }
  void start_system_move() override { ++operations_.system_moves; }
  void title_bar_double_click(bool may_zoom, bool may_minimize) override {
    operations_.double_clicks.emplace_back(may_zoom, may_minimize);
  }
  float scale_factor() const override { return 1; }
  Size content_size() const override { return size_; }
  bool is_fullscreen() const override { return fullscreen_; }
  WindowAppearance appearance() const override { return appearance_; }
  void present() override;
  void close() override {}

  // Fakes the system's light or dark mode, as a host would report it.
  void set_appearance(WindowAppearance appearance) { appearance_ = appearance; }
  // Fakes the window entering or leaving full screen.
  void set_fullscreen(bool on) { fullscreen_ = on; }
  const WindowOperations& operations() const { return operations_; }
  // Paints the window's latest frame into the image, cleared first.
  void paint();
  // Builds and lays out a new frame of the window, then paints it.
  void draw_and_paint();
  // A pixel of the image (window logical px = device px); transparent outside it.
  Pixel pixel(int x, int y) const;
  bool save_png(const std::string& path) const;

 private:
  struct Image;
  Window& window_;
  Size size_;
  PaintOn paint_on_;
  WindowAppearance appearance_ = WindowAppearance::Light;
  bool fullscreen_ = false;
  WindowOperations operations_;
  std::unique_ptr<Image> image_;
};

// Makes the process's QApplication on Qt's offscreen platform unless it has one.
void ensure_offscreen_qt();

class OffscreenPlatform final : public Platform {
 public:
  // Makes the offscreen QApplication if need be.
  explicit OffscreenPlatform(PaintOn paint_on = PaintOn::Present);
  ~OffscreenPlatform() override;

  [[nodiscard]] std::expected<std::unique_ptr<PlatformWindow>, Error> open_window(
      Window& window, const WindowOptions& options) override;
  void wake_main() override {}
  void wake_at(Duration) override {}
  // On Qt's global thread pool.
  void run_background(std::function<void()> work) override;
  TextMeasurer& text_measurer() override { return *measurer_; }
  void quit() override {}

  // The window opened last; null before the first.
  OffscreenWindow* last_window() const { return last_; }

 private:
  PaintOn paint_on_;
  std::unique_ptr<TextMeasurer> measurer_;
  OffscreenWindow* last_ = nullptr;
};

}  // namespace ui::test
