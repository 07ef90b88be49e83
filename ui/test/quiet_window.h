#pragma once

// A platform window of a fixed size that shows nothing by itself, and the offscreen Qt
// application that tests and benchmarks draw frames under.

#include "ui/platform.h"

namespace ui::test {

class QuietWindow : public PlatformWindow {
 public:
  explicit QuietWindow(Size size) : size_(size) {}
  void set_title(const std::string&) override {}
  void activate() override {}
  void minimize() override {}
  void zoom() override {}
  void start_system_move() override {}
  void title_bar_double_click(bool, bool) override {}
  float scale_factor() const override { return 1; }
  Size content_size() const override { return size_; }
  bool is_fullscreen() const override { return false; }
  WindowAppearance appearance() const override { return appearance_; }
  void set_appearance(WindowAppearance appearance) { appearance_ = appearance; }
  void present() override {}
  void close() override {}

 protected:
  Size size() const { return size_; }

 private:
  Size size_;
  WindowAppearance appearance_ = WindowAppearance::Light;
};

// Creates the process's QApplication on the offscreen platform unless one exists.
void ensure_offscreen_qt();

}  // namespace ui::test
