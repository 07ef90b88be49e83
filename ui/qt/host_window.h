#pragma once

// The Qt side of a window: one host QWidget that paints the window's latest frame and turns
// the system's close button into the window's close request.

#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/platform.h"
#include "ui/qt/native_text_fields.h"
#include "ui/window.h"

namespace ui::qt {

class HostWidget final : public QWidget {
 public:
  explicit HostWidget(Window* window) : window_(window) {}
  void forget_window() { window_ = nullptr; }
  // Places the native text fields over the text inputs of the window's latest frame.
  void sync_text_fields() {
    if (window_) text_fields_.sync(*window_, content_top());
  }
  const NativeTextFields& text_fields() const { return text_fields_; }
  Window* window_of() const { return window_; }
  // The application's menu bar atop the window's content, which then starts below it.
  void set_menu_bar(QMenuBar* bar);
  QMenuBar* menu_bar() const { return menu_bar_; }
  // Where the content starts: 0 without a menu bar.
  int content_top() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The window takes every key, Tab too: focus moves by the window's own tab order.
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // Touchpad pinches, which Qt sends as native gestures.
  bool event(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Palette (light or dark) and activation changes.
  void changeEvent(QEvent* event) override;
  // Files dragged from other programs.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs fn(window, app) in an update, then shows the cursor of what is hovered.
  template <typename F>
  void pointer(F&& fn);
  Window* window_;
  QPointer<QMenuBar> menu_bar_;
  NativeTextFields text_fields_{this};
};

class HostWindow final : public PlatformWindow {
 public:
  HostWindow(Window& window, const WindowOptions& options);
  ~HostWindow() override;

  void set_title(const std::string& title) override;
  void activate() override;
  void minimize() override;
  void zoom() override;
  void start_system_move() override;
  void title_bar_double_click(bool may_zoom, bool may_minimize) override;
  float scale_factor() const override;
  Size content_size() const override;
  bool is_fullscreen() const override;
  WindowAppearance appearance() const override;
  void present() override;
  void close() override;

  HostWidget* widget() const { return widget_; }

 private:
  HostWidget* widget_;  // deleted later by Qt: the widget may be inside one of its own events
  // The element with a role whose focus assistive tools were last told of.
  std::string announced_focus_;
};

}  // namespace ui::qt
