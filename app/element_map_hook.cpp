/*
 * A timer calls refresh, which goes through Qt's visible top-level widgets, turns windows, menus
 * and dialogs into JSON with the helper functions and compares the bytes with those last written,
 * so an unchanged screen causes no file access. Between ticks an event filter on the application
 * notes the frame count a window had at its latest paint event. Both meet in window_entry, which
 * reports the two counts side by side and reuses a window's element list while neither its frame
 * nor its place has changed. Without a path in the environment variable nothing is installed.
 */
#include "app/element_map_hook.h"

#ifdef ORV_TEST_HOOKS

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/element_map.h"
#include "ui/qt/host_window.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

// How often the map looks for a change: far below a person's pace, far above a frame's cost.
constexpr int kPollMilliseconds = 40;

// Writes the four keys into the caller's object, so a rectangle lies flat beside the entry's other
// values and not in an object of its own.
void put_rect(QJsonObject& object, QRect rect) {
  object["x"] = rect.x();
  object["y"] = rect.y();
  object["w"] = rect.width();
  object["h"] = rect.height();
}

// Drops the marks for underlined keys. A doubled ampersand stands for a real one, so it is parked
// as \x01 while the single ones are removed: "&Cut && Paste" becomes "Cut & Paste".
QString plain(const QString& text) {
  QString shown = text;
  return shown.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

// An item's text without its key, which a menu shows after a tab.
QJsonObject action_entry(const QAction& action, QRect screen_rect) {
  QJsonObject entry{{"text", plain(action.text().section('\t', 0, 0))}, {"enabled", action.isEnabled()}};
  put_rect(entry, screen_rect);
  return entry;
}

QJsonArray bar_titles(const QMenuBar& bar) {
  QJsonArray titles;
  for (QAction* action : bar.actions()) {
    if (!action->isVisible()) continue;
    // The geometry is relative to the bar, so its corner is mapped to the screen; the size needs
    // no change.
    const QRect rect = bar.actionGeometry(action);
    titles.append(action_entry(*action, QRect(bar.mapToGlobal(rect.topLeft()), rect.size())));
  }
  return titles;
}

QJsonObject menu_entry(const QMenu& menu) {
  QJsonArray items;
  for (QAction* action : menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QRect rect = menu.actionGeometry(action);
    items.append(action_entry(*action, QRect(menu.mapToGlobal(rect.topLeft()), rect.size())));
  }
  // effectiveWinId reads the native window's id without forcing one to be made, as winId would.
  return {{"x_window", static_cast<qint64>(menu.effectiveWinId())}, {"items", items}};
}

// findChildren searches the whole tree below the parent, and isVisible is false while an ancestor
// is hidden, so controls on a dialog's covered pages are left out.
template <typename W>
QList<W*> shown_children(const QWidget& parent) {
  QList<W*> shown;
  for (W* child : parent.findChildren<W*>()) {
    if (child->isVisible()) shown.append(child);
  }
  return shown;
}

QJsonObject widget_entry(const QWidget& widget, const QString& text) {
  QJsonObject entry{{"text", text}, {"name", widget.objectName()}, {"enabled", widget.isEnabled()}};
  put_rect(entry, QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
  return entry;
}

QJsonObject dialog_entry(const QDialog& dialog) {
  QJsonArray buttons;
  for (QAbstractButton* button : shown_children<QAbstractButton>(dialog)) {
    buttons.append(widget_entry(*button, plain(button->text())));
  }
  QJsonArray fields;
  for (QLineEdit* field : shown_children<QLineEdit>(dialog)) fields.append(widget_entry(*field, field->text()));
  QJsonArray labels;
  for (QLabel* label : shown_children<QLabel>(dialog)) {
    // Labels that carry no text, such as those showing a picture, would add nothing but empty
    // strings.
    if (!label->text().isEmpty()) labels.append(label->text());
  }
  return {{"title", dialog.windowTitle()},
          {"kind", QString::fromUtf8(dialog.metaObject()->className())},
          {"x_window", static_cast<qint64>(dialog.effectiveWinId())},
          {"buttons", buttons},
          {"fields", fields},
          {"labels", labels}};
}

QJsonArray element_entries(const ui::Frame& frame, QPoint origin) {
  QJsonArray elements;
  // The origin goes in here, so the rectangles come back in screen coordinates and need rounding
  // alone.
  for (const MappedElement& element :
       mapped_elements(frame, {static_cast<float>(origin.x()), static_cast<float>(origin.y())})) {
    QJsonObject entry{{"path", QString::fromStdString(element.path)},
                      {"text", QString::fromStdString(element.text)}};
    put_rect(entry, QRect(qRound(element.rect.left()), qRound(element.rect.top()), qRound(element.rect.size.width),
                          qRound(element.rect.size.height)));
    elements.append(entry);
  }
  return elements;
}

// Builds the map; a window's elements are listed again only when it has drawn a new frame. It
// also notes which frame each window last painted on the screen, so that a driver knows when
// what it reads is what shows.
class ElementMap final : public QObject {
 public:
  // A filter on the application object sees events before the widgets they are meant for, so no
  // window has to report its paints itself.
  explicit ElementMap(QString path) : path_(std::move(path)) { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Paint events of other widgets, and of hosts without a window yet, fall through. The count
      // is taken as it stands when the event arrives.
      if (auto* host = dynamic_cast<ui::qt::HostWidget*>(watched); host && host->window_of()) {
        painted_[host->window_of()->id()] = host->window_of()->frame_count();
      }
    }
    // False lets the event go on to its widget; true would swallow the paint.
    return false;
  }

  void refresh() {
    QJsonArray windows;
    QJsonArray menu_bar;
    QJsonArray menus;
    QJsonArray dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (auto* host = dynamic_cast<ui::qt::HostWidget*>(widget)) {
        const ui::Window* window = host->window_of();
        // A window that has no frame yet is left out; window_entry dereferences the frame and
        // relies on this check.
        if (window == nullptr || window->frame() == nullptr) continue;
        windows.append(window_entry(*host, *window));
        // The first bar that yields titles is kept, and bars of later windows are ignored once the
        // list is filled.
        if (host->menu_bar() != nullptr && menu_bar.isEmpty()) menu_bar = bar_titles(*host->menu_bar());
      } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menus.append(menu_entry(*menu));
      } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialogs.append(dialog_entry(*dialog));
      }
    }
    const QByteArray text = QJsonDocument(QJsonObject{
        {"windows", windows}, {"menu_bar", menu_bar}, {"menus", menus}, {"dialogs", dialogs}}).toJson();
    // The comparison covers the whole text, so a new frame or paint count alone is enough to cause
    // a write.
    if (text == written_) return;
    QFile file(path_ + ".next");
    // On a failed open or a short write the file at path_ keeps its last full content, and
    // written_ stays as it was, so the next tick tries again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) return;
    // Closing flushes what QFile still buffers; renaming before that could show a reader a cut-off
    // file.
    file.close();
    // The rename swaps the file in one step, so a reader finds either the old map or the new one.
    // The text counts as written once this succeeds.
    if (std::rename(file.fileName().toLocal8Bit().constData(), path_.toLocal8Bit().constData()) == 0) written_ = text;
  }

 private:
  // The element list last built for a window, with the frame and screen origin it was built from;
  // both must match for it to be used again.
  struct Listed {
    std::uint64_t frame = 0;
    QPoint origin;
    QJsonArray elements;
  };

  QJsonObject window_entry(const ui::qt::HostWidget& host, const ui::Window& window) {
    const QPoint origin = host.mapToGlobal(QPoint(0, host.content_top()));
    Listed& listed = listed_[window.id()];
    // Moving a window changes its elements' screen coordinates without drawing a frame, so the
    // origin is compared as well as the frame count.
    if (listed.frame != window.frame_count() || listed.origin != origin) {
      listed = {window.frame_count(), origin, element_entries(*window.frame(), origin)};
    }
    return {{"title", QString::fromStdString(window.title())},
            {"x_window", static_cast<qint64>(host.effectiveWinId())},
            {"frames", static_cast<qint64>(window.frame_count())},
            {"painted", static_cast<qint64>(painted_[window.id()])},
            {"elements", listed.elements}};
  }

  QString path_;
  QByteArray written_;
  std::unordered_map<ui::WindowId, Listed> listed_;
  // Filled by eventFilter and read by window_entry, where a window that has not painted yet gets
  // 0.
  std::unordered_map<ui::WindowId, std::uint64_t> painted_;
};

}  // namespace

void install_element_map_hook(ui::App&) {
  const char* target = std::getenv("ORV_ELEMENT_MAP");
  // A variable that is set but empty counts as not set.
  if (target == nullptr || *target == '\0') return;
  auto* map = new ElementMap(QString::fromUtf8(target));
  map->setParent(qApp);  // deleted with the application
  auto* poll = new QTimer(map);
  // The map is the connection's context object and the timer's parent, so neither a tick nor the
  // timer outlives it.
  QObject::connect(poll, &QTimer::timeout, map, [map] { map->refresh(); });
  poll->start(kPollMilliseconds);
}

}  // namespace sound_app::app

#endif
