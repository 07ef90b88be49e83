/*
 * Shows a window's elements with a role to assistive tools as children of its host widget. Qt asks
 * `host_factory` for a widget's interface and gets a `HostAccessible`, which lists the window's
 * elements anew on each query and hands out one `ElementAccessible` per path. Those objects hold
 * the widget and a path but no element data, so an answer is looked up when asked for and an
 * element that has gone reads as invalid. The factory has to be installed before Qt first asks
 * about a host widget; focus changes are then told through the same objects.
 */
#include "ui/qt/accessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <unordered_map>

#include "ui/app.h"
#include "ui/input/accessibility.h"
#include "ui/qt/host_window.h"
#include "ui/window.h"

namespace ui::qt {
namespace {

// The switch has no default, which lets the compiler warn about a role without a case; such a
// value would come out as `Client`.
QAccessible::Role qt_role(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Button: return QAccessible::Button;
    case AccessibleRole::Slider: return QAccessible::Slider;
    case AccessibleRole::TabList: return QAccessible::PageTabList;
    case AccessibleRole::Tab: return QAccessible::PageTab;
    case AccessibleRole::RadioGroup: return QAccessible::Grouping;
    case AccessibleRole::RadioButton: return QAccessible::RadioButton;
    case AccessibleRole::MenuItem: return QAccessible::MenuItem;
    // Qt 6.4 has no switch role; a switch is checked and unchecked like a checkbox.
    case AccessibleRole::Switch:
    case AccessibleRole::Checkbox: return QAccessible::CheckBox;
    case AccessibleRole::Dialog: return QAccessible::Dialog;
  }
  return QAccessible::Client;
}

// Walks the element list on every call and takes the first one with this path. Keeping no copy is
// what holds the answers in step with the window. A destroyed widget, or one without a window,
// gives nothing.
std::optional<AccessibleElement> element_at(const HostWidget* widget, const std::string& path) {
  if (!widget || !widget->window_of()) return std::nullopt;
  for (AccessibleElement& element : accessible_elements(*widget->window_of())) {
    if (element.path == path) return std::move(element);
  }
  return std::nullopt;
}

// One element with a role; it finds its element by id path in the latest frame.
class ElementAccessible final : public QAccessibleInterface, public QAccessibleValueInterface {
 public:
  ElementAccessible(HostWidget* widget, std::string path) : widget_(widget), path_(std::move(path)) {}

  bool isValid() const override { return element_at(widget_, path_).has_value(); }
  QObject* object() const override { return nullptr; }
  // `widget_->window()` is Qt's top-level widget, not the `ui::Window` that `window_of()` answers.
  QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
  // Asking Qt for the interface, rather than making one, gives the same `HostAccessible` that
  // lists this element as its child.
  QAccessibleInterface* parent() const override { return widget_ ? QAccessible::queryAccessibleInterface(widget_) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const auto element = element_at(widget_, path_);
    if (!element) return {};
    const Accessibility& a = element->accessibility;
    switch (t) {
      case QAccessible::Name: return QString::fromStdString(a.name);
      case QAccessible::Description: return QString::fromStdString(a.description);
      // Written text wins over the number: with the text "half" and a current value of 0.5 a tool
      // reads "half", without the text "0.5", and with neither an empty string.
      case QAccessible::Value:
        if (!a.value_text.empty()) return QString::fromStdString(a.value_text);
        return a.value ? QString::number(a.value->current) : QString();
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const auto element = element_at(widget_, path_);
    if (!element) return {};
    const Bounds& b = element->bounds;
    // Element bounds start below the menu bar and the widget's coordinates above it, so the bar's
    // height is added: y 10.6 under a bar of 24 becomes 10 + 24 = 34.
    const QPoint origin = widget_->mapToGlobal(
        QPoint(static_cast<int>(b.origin.x), static_cast<int>(b.origin.y) + widget_->content_top()));
    return {origin, QSize(static_cast<int>(b.size.width), static_cast<int>(b.size.height))};
  }

  QAccessible::Role role() const override {
    const auto element = element_at(widget_, path_);
    // The role is read unchecked, so this relies on `accessible_elements` listing just elements
    // that have one.
    return element ? qt_role(*element->accessibility.role) : QAccessible::NoRole;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const auto element = element_at(widget_, path_);
    if (!element) {
      state.invisible = true;
      return state;
    }
    const Accessibility& a = element->accessibility;
    state.disabled = a.disabled;
    state.focusable = element->focusable;
    state.focused = element->focused;
    // Having a value at all makes an element checkable: no value is neither checkable nor checked,
    // while false is checkable and unchecked.
    state.checkable = a.checked.has_value();
    state.checked = a.checked.value_or(false);
    state.selectable = a.role == AccessibleRole::Tab;
    state.selected = a.selected;
    return state;
  }

  // Offered just while the element has a value, so that a plain button is not taken for something
  // adjustable. The cast to the second base is needed: its address differs from `this`, and the
  // caller turns the `void*` straight back into a value interface.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type != QAccessible::ValueInterface) return nullptr;
    const auto element = element_at(widget_, path_);
    return element && element->accessibility.value ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
  }

  QVariant currentValue() const override { return value_part(&AccessibleValue::current); }
  // An assistive tool sets the value: a number goes to the element's setter inside an update,
  // so what the setter changes redraws as usual.
  void setCurrentValue(const QVariant& value) override {
    bool is_number = false;
    const double number = value.toDouble(&is_number);
    Window* window = widget_ ? widget_->window_of() : nullptr;
    // A value that does not convert to a number, such as the string "loud", changes nothing.
    if (!is_number || !window) return;
    window->app().update([&](App& app) { dispatch_accessible_value(*window, app, path_, number); });
  }
  QVariant maximumValue() const override { return value_part(&AccessibleValue::max); }
  QVariant minimumValue() const override { return value_part(&AccessibleValue::min); }
  QVariant minimumStepSize() const override { return value_part(&AccessibleValue::step); }

 private:
  // The member pointer picks which number to read, so the four getters share one lookup. An
  // invalid `QVariant` stands for an element that is gone or has no value.
  QVariant value_part(double AccessibleValue::*part) const {
    const auto element = element_at(widget_, path_);
    if (!element || !element->accessibility.value) return {};
    return (*element->accessibility.value).*part;
  }

  // Becomes null when the widget is destroyed, so an interface Qt still holds answers as empty
  // instead of reading a dead widget.
  QPointer<HostWidget> widget_;
  std::string path_;
};

// The host widget, whose children are its window's elements with a role.
class HostAccessible final : public QAccessibleWidget {
 public:
  explicit HostAccessible(HostWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
  ~HostAccessible() override {
    // Registered interfaces belong to Qt's accessibility cache, which would keep them after the
    // host has gone; deleting by id frees both the object and its entry.
    for (const auto& [path, id] : children_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return static_cast<int>(elements().size()); }

  QAccessibleInterface* child(int index) const override {
    const std::vector<AccessibleElement> all = elements();
    if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
    return interface_for(all[static_cast<std::size_t>(index)].path);
  }

  // Comparing pointers works because `interface_for` answers the same object for a path each time.
  // The search registers interfaces for the elements it passes.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<AccessibleElement> all = elements();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (interface_for(all[i].path) == child) return static_cast<int>(i);
    }
    return -1;
  }

  QAccessibleInterface* focusChild() const override {
    for (const AccessibleElement& element : elements()) {
      if (element.focused) return interface_for(element.path);
    }
    return nullptr;
  }

  // Makes the interface on first demand and keeps its id, so a path keeps one identity across
  // frames, even if its element goes and comes back.
  QAccessibleInterface* interface_for(const std::string& path) const {
    auto it = children_.find(path);
    if (it == children_.end()) {
      auto* made = new ElementAccessible(host(), path);
      it = children_.emplace(path, QAccessible::registerAccessibleInterface(made)).first;
    }
    return QAccessible::accessibleInterface(it->second);
  }

 private:
  HostWidget* host() const { return static_cast<HostWidget*>(widget()); }
  std::vector<AccessibleElement> elements() const {
    const Window* window = host()->window_of();
    return window ? accessible_elements(*window) : std::vector<AccessibleElement>{};
  }

  // Mutable because Qt's queries are const, yet fill it as they go.
  mutable std::unordered_map<std::string, QAccessible::Id> children_;
};

// Qt offers factories objects of other classes too; null lets it go on to the next factory.
QAccessibleInterface* host_factory(const QString&, QObject* object) {
  auto* widget = dynamic_cast<HostWidget*>(object);
  return widget ? new HostAccessible(widget) : nullptr;
}

}  // namespace

void install_accessibility() {
  // Each `HostWindow` calls this, and the static's initializer runs once, so the factory is
  // installed a single time.
  static const bool installed = [] {
    QAccessible::installFactory(host_factory);
    return true;
  }();
  (void)installed;
}

QAccessibleInterface* announce_accessible_focus(HostWidget& widget, const Window& window, std::string& announced) {
  std::string now;
  for (const AccessibleElement& element : accessible_elements(window)) {
    if (element.focused) now = element.path;
  }
  if (now == announced) return nullptr;
  // Stored before the checks below, so that losing focus is remembered too: focus on "a", then on
  // nothing, then on "a" again tells of "a" twice.
  announced = now;
  auto* host = dynamic_cast<HostAccessible*>(QAccessible::queryAccessibleInterface(&widget));
  if (now.empty() || !host) return nullptr;
  QAccessibleInterface* element = host->interface_for(now);
  // Qt hands the event on only while an assistive tool listens.
  QAccessibleEvent event(element, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
  return element;
}

}  // namespace ui::qt
