/*
 * Joins a `ui::Window` to a Qt widget: `HostWidget` turns Qt's events into the framework's, and
 * `HostWindow` carries the framework's requests to the widget. Mouse, wheel, pinch and drag events
 * go through `pointer`, which runs the dispatch inside an app update and then sets the cursor. The
 * content starts below an optional menu bar, so `content_top` is subtracted from incoming
 * positions and added when painting. The widget can outlive its `HostWindow` until Qt's deferred
 * delete, so handlers check `window_` first.
 */
#include "ui/qt/host_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "ui/input/dispatch.h"
#include "ui/input/drop.h"
#include "ui/input/pointer.h"
#include "ui/input/window_events.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/key_event.h"
#include "ui/qt/pointer_event.h"
#include "ui/qt/paint.h"

namespace ui::qt {

void HostWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Frame* frame = window_ ? window_->frame() : nullptr;
  // The widget is marked `WA_OpaquePaintEvent`, so Qt clears nothing beforehand and each pixel has
  // to be painted here. An opaque frame leaves just the bar's strip to fill, 800 by 24 in an 800
  // by 600 widget with a bar of 24; otherwise the whole widget is filled first.
  const bool covered = frame && paints_opaque(*frame, QRectF(0, 0, width(), height() - content_top()));
  painter.fillRect(covered ? QRect(0, 0, width(), content_top()) : rect(), palette().window());
  painter.translate(0, content_top());
  if (frame) paint_frame(*frame, painter, window_, &window_->app());
}

void HostWidget::closeEvent(QCloseEvent* event) {
  // The window decides: its close check may keep it open, and a request that arrives during
  // an update waits for the update to end.
  event->ignore();
  if (window_) window_->request_close();
}

void HostWidget::resizeEvent(QResizeEvent*) {
  // Done before the refresh, since the bar's height decides how much room the content has.
  if (menu_bar_) menu_bar_->setGeometry(0, 0, width(), menu_bar_->sizeHint().height());
  if (window_) window_->refresh();
}

void HostWidget::set_menu_bar(QMenuBar* bar) {
  // Setting the same bar again must not delete it. A replaced one is deleted later, so that a
  // signal it is still sending can finish.
  if (menu_bar_ && menu_bar_ != bar) {
    menu_bar_->hide();
    menu_bar_->deleteLater();
  }
  menu_bar_ = bar;
  bar->setParent(this);
  // Keys stay the window's: the bar never takes focus.
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setGeometry(0, 0, width(), bar->sizeHint().height());
  // `setParent` leaves the bar hidden, and a hidden bar counts as no height, so it is shown before
  // the refresh.
  bar->show();
  if (window_) window_->refresh();
}

// Asks `isHidden` because `isVisible` is also false while the window itself is not yet shown,
// which would give the content the bar's room.
int HostWidget::content_top() const { return menu_bar_ && !menu_bar_->isHidden() ? menu_bar_->height() : 0; }

void HostWidget::keyPressEvent(QKeyEvent* event) {
  const std::optional<KeyDownEvent> key = key_down_from_qt(*event);
  if (!window_ || !key) return QWidget::keyPressEvent(event);
  Window& window = *window_;
  const bool taken = window.app().update([&](App& app) { return dispatch_key_down(window, app, *key); });
  // A key that was not taken stays unaccepted, which lets Qt offer it to a parent widget.
  event->setAccepted(taken);
}

namespace {

// With a bar of 24, y 50 becomes 26; a point on the bar comes out negative, 10 as -14.
Point position_of(const QPointF& position, const HostWidget& widget) {
  return {static_cast<float>(position.x()), static_cast<float>(position.y()) - static_cast<float>(widget.content_top())};
}

}  // namespace

template <typename F>
void HostWidget::pointer(F&& fn) {
  if (!window_) return;
  Window& window = *window_;
  window.app().update([&](App& app) { fn(window, app); });
  // The window may have closed inside the update.
  if (window_) setCursor(cursor_shape(current_cursor(*window_)));
}

void HostWidget::mousePressEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = button_from_qt(event->button());
  if (!button) return;
  const MouseDownEvent down{.button = *button, .position = position_of(event->position(), *this), .modifiers = modifiers_from_qt(event->modifiers())};
  pointer([&](Window& window, App& app) { dispatch_mouse_down(window, app, down); });
}

void HostWidget::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<MouseButton> button = button_from_qt(event->button());
  if (!button) return;
  const MouseUpEvent up{.button = *button, .position = position_of(event->position(), *this), .modifiers = modifiers_from_qt(event->modifiers())};
  pointer([&](Window& window, App& app) { dispatch_mouse_up(window, app, up); });
}

void HostWidget::mouseMoveEvent(QMouseEvent* event) {
  MouseMoveEvent move{.position = position_of(event->position(), *this), .modifiers = modifiers_from_qt(event->modifiers()),
                      .pressed = std::nullopt};
  // One button is reported even when several are held, by this order: left and right together
  // count as left.
  for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (event->buttons().testFlag(held)) {
      move.pressed = button_from_qt(held);
      break;
    }
  }
  pointer([&](Window& window, App& app) { dispatch_mouse_move(window, app, move); });
}

void HostWidget::wheelEvent(QWheelEvent* event) {
  ScrollWheelEvent wheel = wheel_from_qt(*event);
  // Replaces the position from `wheel_from_qt` with one measured from the content's top.
  wheel.position = position_of(event->position(), *this);
  pointer([&](Window& window, App& app) { dispatch_scroll_wheel(window, app, wheel); });
}

bool HostWidget::event(QEvent* event) {
  // Native gestures have no handler of their own in `QWidget`, so they are caught here; those that
  // are not a pinch go on to Qt.
  if (event->type() != QEvent::NativeGesture) return QWidget::event(event);
  const auto* gesture = static_cast<QNativeGestureEvent*>(event);
  std::optional<PinchEvent> pinch = pinch_from_qt(*gesture);
  if (!pinch) return QWidget::event(event);
  pinch->position = position_of(gesture->position(), *this);
  pointer([&](Window& window, App& app) { dispatch_pinch(window, app, *pinch); });
  return true;
}

void HostWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (!window_) return;
  Window& window = *window_;
  if (event->type() == QEvent::PaletteChange) {
    window.app().update([&](App&) { window_appearance_changed(window); });
  } else if (event->type() == QEvent::ActivationChange) {
    const bool active = isActiveWindow();
    window.app().update([&](App&) { window_activation_changed(window, active); });
  }
}

void HostWidget::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends moves and the drop just to a widget that accepted the enter, so a drag without URLs
  // ends here.
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  dragMoveEvent(event);
}

void HostWidget::dragMoveEvent(QDragMoveEvent* event) {
  const Point at = position_of(event->position(), *this);
  pointer([&](Window& window, App& app) { dispatch_file_drag(window, app, at, true); });
  event->acceptProposedAction();
}

void HostWidget::dragLeaveEvent(QDragLeaveEvent*) {
  // A leave event has no position; the false tells the window that the drag is no longer over it.
  pointer([](Window& window, App& app) { dispatch_file_drag(window, app, {}, false); });
}

void HostWidget::dropEvent(QDropEvent* event) {
  const Point at = position_of(event->position(), *this);
  std::vector<std::string> urls;
  // URLs stay percent-encoded: a space in a file name goes on as %20.
  for (const QUrl& url : event->mimeData()->urls()) urls.push_back(url.toString(QUrl::FullyEncoded).toStdString());
  bool taken = false;
  pointer([&](Window& window, App& app) { taken = dispatch_file_drop(window, app, at, urls); });
  if (taken) event->acceptProposedAction();
}

void HostWidget::leaveEvent(QEvent*) {
  pointer([](Window& window, App& app) { dispatch_mouse_exit(window, app); });
}

HostWindow::HostWindow(Window& window, const WindowOptions& options) : widget_(new HostWidget(&window)) {
  install_accessibility();
  widget_->setAttribute(Qt::WA_OpaquePaintEvent);
  widget_->setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves just while a button is held, and hovering would go unnoticed.
  widget_->setMouseTracking(true);
  widget_->setAcceptDrops(true);
  if (options.transparent_title_bar) widget_->setWindowFlag(Qt::FramelessWindowHint);
  if (!options.minimizable) widget_->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  widget_->resize(static_cast<int>(options.size.width), static_cast<int>(options.size.height));
  if (!options.resizable) widget_->setFixedSize(widget_->size());
  if (options.min_size) {
    widget_->setMinimumSize(static_cast<int>(options.min_size->width), static_cast<int>(options.min_size->height));
  }
  if (options.centered) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // On a free area of 1920 by 1080 from 0, 0 the centre is 959, 539, so a window of 800 by 600
      // goes to 559, 239.
      widget_->move(area.center() - QPoint(widget_->width() / 2, widget_->height() / 2));
    }
  }
  // Shown last, because changing window flags hides a widget that is already shown.
  widget_->show();
}

// The window is forgotten first, since hiding can bring further events that must not reach it.
// Deletion is deferred because this may run inside one of the widget's own handlers.
HostWindow::~HostWindow() {
  widget_->forget_window();
  widget_->hide();
  widget_->deleteLater();
}

void HostWindow::set_title(const std::string& title) { widget_->setWindowTitle(QString::fromStdString(title)); }

void HostWindow::activate() {
  widget_->show();
  widget_->raise();
  // A window manager keeps a window's dialogs above it, but on a bare X server raising the window
  // covers a question opened before it was brought forward (the recovery question at start-up).
  // Its dialogs go back above it, the last opened on top, and that one takes the keys.
  QWidget* front = widget_;
  for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Direct children include plain widgets such as the menu bar; just visible windows of their
    // own are raised.
    if (!child->isWindow() || !child->isVisible()) continue;
    child->raise();
    front = child;
  }
  front->activateWindow();
}

void HostWindow::minimize() { widget_->showMinimized(); }

void HostWindow::zoom() {
  if (widget_->isMaximized()) {
    widget_->showNormal();
  } else {
    widget_->showMaximized();
  }
}

void HostWindow::start_system_move() {
  // There is no handle until the widget has a native window.
  if (QWindow* handle = widget_->windowHandle()) handle->startSystemMove();
}

void HostWindow::title_bar_double_click(bool may_zoom, bool may_minimize) {
  // Linux desktops have no shared setting for this; zooming is their common default.
  if (may_zoom) {
    zoom();
  } else if (may_minimize) {
    minimize();
  }
}

float HostWindow::scale_factor() const { return static_cast<float>(widget_->devicePixelRatioF()); }

Size HostWindow::content_size() const {
  return {static_cast<float>(widget_->width()), static_cast<float>(widget_->height() - widget_->content_top())};
}

bool HostWindow::is_fullscreen() const { return widget_->isFullScreen(); }

WindowAppearance HostWindow::appearance() const {
  // Reads the theme from the window colour's lightness, 0 to 255: 45 is dark, 128 and above light.
  return widget_->palette().color(QPalette::Window).lightness() < 128 ? WindowAppearance::Dark
                                                                       : WindowAppearance::Light;
}

void HostWindow::present() {
  widget_->sync_text_fields();
  // Schedules a paint rather than painting now, so several calls before the event loop runs merge
  // into one.
  widget_->update();
  if (widget_->window_of()) announce_accessible_focus(*widget_, *widget_->window_of(), announced_focus_);
}

// Hiding sends no close event, so the close check is not asked again; the widget itself goes with
// the destructor.
void HostWindow::close() { widget_->hide(); }

}  // namespace ui::qt
