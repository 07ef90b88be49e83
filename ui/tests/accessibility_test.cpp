#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>

#include "ui/element.h"
#include "ui/input/dispatch.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/host_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace ui {
namespace {

struct QtWindowFixture {
  test::Harness make_sure_qt_runs;
  std::unique_ptr<App> app;
  Window* window = nullptr;
  QWidget* widget = nullptr;

  explicit QtWindowFixture(RootView view) {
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

TEST(Accessibility, ElementsWithARoleAreChildrenOfTheHostWithNameValueAndStates) {
  std::optional<FocusHandle> volume_focus;
  QtWindowFixture f([&](Window& window, App& app) {
    const FocusHandle handle = use_focus_handle(ElementId("volume"), window, app);
    volume_focus = handle;
    return div()
        .id("root")
        .size_full()
        .child(div().id("plain").size(10))
        .child(div().id("play").size(20).role(AccessibleRole::Button).accessible_name("Play").accessible_description(
            "Starts playback"))
        .child(div()
                   .id("volume")
                   .size(20)
                   .track_focus(handle)
                   .role(AccessibleRole::Slider)
                   .accessible_name("Volume")
                   .accessible_value({.current = 0.5, .min = 0, .max = 1, .step = 0.1}))
        .child(div().id("loop").size(20).role(AccessibleRole::Switch).accessible_name("Loop").accessible_checked(true))
        .child(div().id("tab").size(20).role(AccessibleRole::Tab).accessible_name("Mixer").accessible_selected(true))
        .child(div().id("off").size(20).role(AccessibleRole::MenuItem).accessible_name("Cut").accessible_disabled(true))
        .child(div().id("gone").size(20).invisible().role(AccessibleRole::Button).accessible_name("Hidden"))
        .into_any_element();
  });
  QAccessibleInterface* host = QAccessible::queryAccessibleInterface(f.widget);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->childCount(), 5);

  struct Expected {
    QAccessible::Role role;
    const char* name;
  };
  const Expected expected[] = {{QAccessible::Button, "Play"},
                               {QAccessible::Slider, "Volume"},
                               {QAccessible::CheckBox, "Loop"},
                               {QAccessible::PageTab, "Mixer"},
                               {QAccessible::MenuItem, "Cut"}};
  for (int i = 0; i < 5; ++i) {
    QAccessibleInterface* child = host->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isValid());
    EXPECT_EQ(child->role(), expected[i].role) << i;
    EXPECT_EQ(child->text(QAccessible::Name), QString(expected[i].name));
    EXPECT_EQ(child->parent(), host);
    EXPECT_EQ(host->indexOfChild(child), i);
  }
  EXPECT_EQ(host->child(0)->text(QAccessible::Description), QString("Starts playback"));
  EXPECT_EQ(host->child(0)->rect().size(), QSize(20, 20));

  QAccessibleInterface* slider = host->child(1);
  EXPECT_EQ(slider->text(QAccessible::Value), QString("0.5"));
  QAccessibleValueInterface* value = slider->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 1);
  EXPECT_EQ(host->child(0)->valueInterface(), nullptr);
  EXPECT_TRUE(slider->state().focusable);
  EXPECT_FALSE(slider->state().focused);

  EXPECT_TRUE(host->child(2)->state().checkable);
  EXPECT_TRUE(host->child(2)->state().checked);
  EXPECT_TRUE(host->child(3)->state().selected);
  EXPECT_TRUE(host->child(4)->state().disabled);
  EXPECT_FALSE(host->child(0)->state().disabled);

  // Focus moving to the slider is told once, naming it.
  std::string announced;
  auto* host_widget = static_cast<qt::HostWidget*>(f.widget);
  EXPECT_EQ(qt::announce_accessible_focus(*host_widget, *f.window, announced), nullptr);
  f.app->update([&](App&) { focus(*f.window, *volume_focus); });
  f.app->run_main_queue();
  EXPECT_TRUE(slider->state().focused);
  EXPECT_EQ(host->focusChild(), slider);
  EXPECT_EQ(qt::announce_accessible_focus(*host_widget, *f.window, announced), slider);
  EXPECT_EQ(qt::announce_accessible_focus(*host_widget, *f.window, announced), nullptr);
}

}  // namespace
}  // namespace ui
