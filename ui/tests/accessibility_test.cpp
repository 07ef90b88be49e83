/*
 * Checks what assistive tools see of a window and what they can change in it. The first three
 * tests go through Qt's accessibility interfaces on a real host widget, and drain the app's main
 * queue after an action before they read the result. The last one uses the harness and dispatches
 * values by element path, without a Qt interface in between. The views read variables of the test
 * by reference, so a setter's change appears once the view is built again.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QTest>
#include <fmt/format.h>
#include <cmath>
#include <limits>

#include "ui/element.h"
#include "ui/input/dispatch.h"
#include "ui/kit/toggles.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/host_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/test/harness.h"
#include "ui/tests/qt_window.h"
#include "ui/window.h"

namespace ui {
namespace {

struct QtWindowFixture : test::QtWindow {
  using QtWindow::QtWindow;

  QAccessibleInterface* host() const { return QAccessible::queryAccessibleInterface(widget); }
  void click(QAccessibleInterface* element) const {
    // The element's rect is in screen coordinates, while mouseClick wants a position inside the
    // widget.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->mapFromGlobal(element->rect().center()));
    // Lets the redraw that the click asked for happen before the test reads states again.
    app->run_main_queue();
  }
};

TEST(Accessibility, ElementsWithARoleAreChildrenOfTheHostWithNameValueAndStates) {
  // Filled while the view is built, so the test can move the focus later from outside it.
  std::optional<FocusHandle> volume_focus;
  QtWindowFixture f([&](ViewContext& cx) {
    const FocusHandle handle = cx.use_focus_handle(ElementId("volume"));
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
  // Seven elements are declared, but "plain" has no role and "gone" is invisible, which leaves
  // five.
  ASSERT_EQ(host->childCount(), 5);

  struct Expected {
    QAccessible::Role role;
    const char* name;
  };
  // In the order the view declares them, since the loop below matches by index. A switch is told
  // to Qt as a check box.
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
    // The tree has to agree in both directions: from host to child by index, and from child back
    // to host and index.
    EXPECT_EQ(child->parent(), host);
    EXPECT_EQ(host->indexOfChild(child), i);
  }
  EXPECT_EQ(host->child(0)->text(QAccessible::Description), QString("Starts playback"));
  EXPECT_EQ(host->child(0)->rect().size(), QSize(20, 20));

  QAccessibleInterface* slider = host->child(1);
  // No value text is given here, so the text is the number itself.
  EXPECT_EQ(slider->text(QAccessible::Value), QString("0.5"));
  QAccessibleValueInterface* value = slider->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 1);
  // Only an element with an accessible value offers the value interface; the button has none.
  EXPECT_EQ(host->child(0)->valueInterface(), nullptr);
  // Focusable through track_focus, but nothing has focused it yet.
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
  // Nothing has the focus yet, so there is nothing to announce. The string carries what was
  // announced last from one call to the next.
  EXPECT_EQ(qt::announce_accessible_focus(*host_widget, *f.window, announced), nullptr);
  f.app->update([&](App&) { focus(*f.window, *volume_focus); });
  f.app->run_main_queue();
  EXPECT_TRUE(slider->state().focused);
  EXPECT_EQ(host->focusChild(), slider);
  EXPECT_EQ(qt::announce_accessible_focus(*host_widget, *f.window, announced), slider);
  // The focus has not moved since the call before, so the same slider is not announced twice.
  EXPECT_EQ(qt::announce_accessible_focus(*host_widget, *f.window, announced), nullptr);
}

TEST(Accessibility, KitTogglesAreCheckableAndFollowTheirStateAfterAClick) {
  bool loop = false;
  bool metronome = true;
  QtWindowFixture f([&](ViewContext& cx) {
    // Captures the test's own bool by reference and asks for a redraw, without which the
    // accessible state would stay that of the old frame.
    const auto setter = [](bool& state) {
      return [&state](bool checked, EventContext& context) {
        state = checked;
        context.refresh();
      };
    };
    return div()
        .size_full()
        .flex_col()
        .child(kit::switch_control("loop", loop, setter(loop), cx).accessible_name("Loop"))
        .child(kit::checkbox("metronome", metronome, setter(metronome), cx).accessible_name("Metronome"))
        .into_any_element();
  });
  QAccessibleInterface* host = f.host();
  ASSERT_EQ(host->childCount(), 2);
  // These pointers are fetched once and read again after the clicks, so the test also holds the
  // interfaces to staying usable, and up to date, across redraws.
  QAccessibleInterface* toggle_switch = host->child(0);
  QAccessibleInterface* box = host->child(1);
  for (QAccessibleInterface* toggle : {toggle_switch, box}) {
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_TRUE(toggle->state().checkable);
  }
  EXPECT_EQ(toggle_switch->text(QAccessible::Name), QString("Loop"));
  EXPECT_EQ(box->text(QAccessible::Name), QString("Metronome"));
  EXPECT_FALSE(toggle_switch->state().checked);
  EXPECT_TRUE(box->state().checked);

  f.click(toggle_switch);
  EXPECT_TRUE(loop);
  EXPECT_TRUE(toggle_switch->state().checked);
  f.click(box);
  EXPECT_FALSE(metronome);
  EXPECT_FALSE(box->state().checked);
  // The second click must leave the first toggle as it was.
  EXPECT_TRUE(toggle_switch->state().checked);
}

TEST(Accessibility, AnAssistiveToolSetsASliderThroughItsSetter) {
  // The view shows this value and the setter writes it, so a value that is set comes back through
  // the next frame.
  double volume = 0.5;
  std::vector<double> told;
  QtWindowFixture f([&](ViewContext&) {
    return div()
        .size_full()
        .child(div()
                   .id("volume")
                   .size(20)
                   .role(AccessibleRole::Slider)
                   .accessible_value({.current = volume, .min = 0, .max = 1, .step = 0.1})
                   .accessible_value_text(fmt::format("{:.0f} %", volume * 100))
                   .on_accessible_value([&](double value, EventContext& context) {
                     // Records each call, so the test can tell a refused value from one that was
                     // set to the same number again.
                     told.push_back(value);
                     volume = value;
                     context.window().refresh();
                   }))
        .child(div().id("pan").size(20).role(AccessibleRole::Slider).accessible_value({.current = 0, .min = -1, .max = 1}))
        .into_any_element();
  });
  QAccessibleValueInterface* slider = f.host()->child(0)->valueInterface();
  QAccessibleValueInterface* pan = f.host()->child(1)->valueInterface();
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(pan, nullptr);

  EXPECT_EQ(f.host()->child(0)->text(QAccessible::Value), QString("50 %"));
  // Above the maximum of 1, so the setter is told 1.0 and the text becomes "100 %".
  slider->setCurrentValue(2.0);
  f.app->run_main_queue();
  EXPECT_EQ(told, std::vector<double>{1.0});
  EXPECT_DOUBLE_EQ(slider->currentValue().toDouble(), 1.0);
  EXPECT_EQ(f.host()->child(0)->text(QAccessible::Value), QString("100 %"));

  // Text that is no number, an empty variant and NaN are all dropped before the setter: the record
  // keeps its single entry.
  slider->setCurrentValue(QString("loud"));
  slider->setCurrentValue(QVariant());
  slider->setCurrentValue(std::numeric_limits<double>::quiet_NaN());
  f.app->run_main_queue();
  EXPECT_EQ(told, std::vector<double>{1.0});
  EXPECT_DOUBLE_EQ(slider->currentValue().toDouble(), 1.0);

  // Text that reads as a number is accepted, and 0.25 lies within the range, so it arrives
  // unchanged.
  slider->setCurrentValue(QString("0.25"));
  f.app->run_main_queue();
  EXPECT_EQ(told, (std::vector<double>{1.0, 0.25}));
  EXPECT_DOUBLE_EQ(slider->currentValue().toDouble(), 0.25);

  // "pan" has a value but no setter, so it stays at 0 and the record still holds the two entries
  // from the volume slider.
  pan->setCurrentValue(0.5);
  f.app->run_main_queue();
  EXPECT_DOUBLE_EQ(pan->currentValue().toDouble(), 0);
  EXPECT_EQ(told.size(), 2u);
}

TEST(Accessibility, ASetValueReachesOnlyASeenEnabledElementWithAValueAndASetter) {
  std::vector<std::pair<std::string, double>> told;
  test::Harness h;
  h.render([&](ViewContext&) {
    const auto setter = [&](std::string name) {
      // The name is captured by copy because the handler outlives this call; the record belongs to
      // the test and is shared by reference.
      return [&told, name](double value, EventContext&) { told.emplace_back(name, value); };
    };
    const AccessibleValue range{.current = 0, .min = -1, .max = 1};
    return div()
        .id("root")
        .child(div().id("pan").role(AccessibleRole::Slider).accessible_value(range).on_accessible_value(setter("pan")))
        .child(div().id("fixed").role(AccessibleRole::Slider).accessible_value(range))
        .child(div().id("play").role(AccessibleRole::Button).on_accessible_value(setter("play")))
        .child(div().id("locked").role(AccessibleRole::Slider).accessible_value(range).accessible_disabled(true).on_accessible_value(setter("locked")))
        .child(div().id("gone").invisible().role(AccessibleRole::Slider).accessible_value(range).on_accessible_value(setter("gone")))
        .child(div().id("bare").on_accessible_value(setter("bare")))
        .into_any_element();
  });
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* path;
    double value;
    // The value the setter should receive, or nullopt when the dispatch should be refused.
    std::optional<double> told;
  };
  // Values beyond -1 to 1 are clamped, infinities included: 1.5 arrives as 1 and -7 as -1. NaN has
  // no nearest bound and is refused. The other refusals each lack one condition: a full path from
  // the root, a setter, a value, being enabled, being visible, or existing at all.
  const Case cases[] = {
      {"root/pan", 0.25, 0.25},
      {"root/pan", 1.5, 1},
      {"root/pan", -7, -1},
      {"root/pan", inf, 1},
      {"root/pan", -inf, -1},
      {"root/pan", std::nan(""), std::nullopt},
      {"pan", 0.5, std::nullopt},
      {"root/fixed", 0.5, std::nullopt},
      {"root/play", 0.5, std::nullopt},
      {"root/locked", 0.5, std::nullopt},
      {"root/gone", 0.5, std::nullopt},
      {"root/bare", 0.5, std::nullopt},
      {"root/missing", 0.5, std::nullopt},
  };
  for (const Case& c : cases) {
    // Cleared so that a case sees only the calls it caused itself.
    told.clear();
    const bool taken = h.app().update([&](App& app) { return dispatch_accessible_value(h.window(), app, c.path, c.value); });
    // The answer has to match what happened: true exactly when a setter was expected to run.
    EXPECT_EQ(taken, c.told.has_value()) << c.path << " " << c.value;
    if (c.told) {
      // Comparing the whole record also proves that the setter ran once and that no other
      // element's setter did.
      EXPECT_EQ(told, (std::vector<std::pair<std::string, double>>{{"pan", *c.told}})) << c.path << " " << c.value;
    } else {
      EXPECT_TRUE(told.empty()) << c.path << " " << c.value;
    }
  }
}

}  // namespace
}  // namespace ui
