/*
 * Checks that the native QLineEdit belonging to a kit text input keeps in step with what the
 * window draws. Both tests build a Fixture, whose app runs on a QtPlatform, and look up the line
 * edit by the path of the frame node `name`. After a change the app's main queue has to run before
 * anything is checked, because the new frame and the state of the line edit follow from it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <functional>

#include "ui/input/pointer.h"
#include "ui/kit/popover.h"
#include "ui/kit/text_input.h"
#include "ui/qt/host_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

using Content = std::function<AnyElement(const Entity<kit::TextInputState>&, ViewContext&)>;

// A window of 300 × 300 px showing `content`, given the text input's state.
struct Fixture {
  explicit Fixture(Content content) {
    // The app takes ownership of the platform, so a plain pointer is kept for the set_app call,
    // which can come only once the app exists.
    auto owned = std::make_unique<qt::QtPlatform>();
    platform = owned.get();
    app = std::make_unique<App>(std::move(owned), std::make_shared<SteadyClock>());
    platform->set_app(app.get());
    WindowOptions options;
    options.size = {300, 300};
    // The builder keeps `this`, so the fixture must stay where it was made. Each build stores the
    // input's state again, which lets a test change the text from outside.
    auto handle = app->open_window(options, [this, content = std::move(content)](ViewContext& cx) {
      state = kit::use_text_input("name", cx);
      return content(*state, cx);
    });
    window = app->find_window(handle->id);
    app->run_main_queue();
  }
  // Runs before the members are destroyed, so pending Qt events are handled while the app and its
  // window still exist.
  ~Fixture() { QApplication::processEvents(); }

  // Null both when the frame has no such input and when the input is drawn but no line edit is
  // shown for it.
  const QLineEdit* line_edit() {
    const FrameNode* node = window->frame()->find("name");
    if (!node) return nullptr;
    auto* host = static_cast<qt::HostWindow*>(window->platform_window());
    return host->widget()->text_fields().shown(node->path);
  }
  // Presses and releases at the middle of the element, which must be in the current frame, then
  // runs the queue so that what the click changed is drawn.
  void click(std::string_view id) {
    const Bounds b = window->frame()->find(id)->bounds;
    const Point at{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    app->update([&](App& a) {
      dispatch_mouse_down(*window, a, MouseDownEvent{MouseButton::Left, at, {}, 1});
      dispatch_mouse_up(*window, a, MouseUpEvent{MouseButton::Left, at, {}, 1});
    });
    app->run_main_queue();
  }

  // Declared first, so it is made before the app below and destroyed after it.
  test::Harness make_sure_qt_runs;
  qt::QtPlatform* platform = nullptr;
  std::unique_ptr<App> app;
  Window* window = nullptr;
  // Empty until the first build. Declared after `app`, it is released before the app goes.
  std::optional<Entity<kit::TextInputState>> state;
};

TEST(NativeTextFields, ALineEditFollowsTheInputClippedAndHiddenWhenCoveredOrUndrawn) {
  // A text input 200 px wide inside a 60 px clipping box, under a popover trigger whose panel,
  // when open, covers it; `drawn` false leaves the input out.
  bool drawn = true;
  Fixture f([&](const Entity<kit::TextInputState>& state, ViewContext& cx) {
    Div content = div().size_full().relative_position();
    if (drawn) {
      content = std::move(content).child(div().id("clip").absolute().top(30).left(0).w(60).overflow_hidden().child(
          kit::text_input("name", state, cx).w(200)));
    }
    return std::move(content)
        .child(kit::popover(
            "menu", "Menu",
            [](const kit::PopoverHandle&, ViewContext&) {
              return div().id("panel").w(280).h(200).bg(white()).into_any_element();
            }, cx))
        .into_any_element();
  });
  const QLineEdit* edit = f.line_edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisibleTo(edit->parentWidget()));
  const FrameNode* node = f.window->frame()->find("name");
  EXPECT_EQ(edit->font().pixelSize(), static_cast<int>(node->text_style.size));
  // Only the 60 px of the clipping box show (less the input's border and padding on the left).
  EXPECT_GT(edit->width(), 150);
  EXPECT_LE(edit->mask().boundingRect().width(), 60);

  ViewContext view(*f.window, *f.app);
  f.state->update(*f.app, [&](kit::TextInputState& s, Context<kit::TextInputState>& cx) {
    s.set_text("Take 2", view);
    cx.notify();
  });
  f.app->run_main_queue();
  // The same widget must take the new text, and the cursor goes to its end, after the six
  // characters of "Take 2".
  ASSERT_EQ(f.line_edit(), edit);
  EXPECT_EQ(edit->text(), QString("Take 2"));
  EXPECT_EQ(edit->cursorPosition(), 6);

  f.click("menu.trigger");
  ASSERT_NE(f.window->frame()->find("panel"), nullptr);
  EXPECT_EQ(f.line_edit(), nullptr) << "covered by the open popover";
  f.click("menu.trigger");
  ASSERT_EQ(f.window->frame()->find("panel"), nullptr);
  EXPECT_NE(f.line_edit(), nullptr);

  drawn = false;
  // Nothing watches `drawn`, so the window has to be told to build again.
  f.app->update([&](App&) { f.window->refresh(); });
  f.app->run_main_queue();
  EXPECT_EQ(f.window->frame()->find("name"), nullptr);
  // Qt holds deferred deletions back for its event loop, which does not run here. Sending them now
  // lets the line edit go before the children are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* host = static_cast<qt::HostWindow*>(f.window->platform_window());
  EXPECT_TRUE(host->widget()->findChildren<QLineEdit*>().empty()) << "an undrawn input leaves no line edit";
}

// The input spans x 0 to 200 and the filled box x 0 to 100, so the right half must stay visible
// although the unfilled box lies over all of it.
TEST(NativeTextFields, OnlyWhatPaintsOverTheInputMasksItsLineEdit) {
  // Over the input's left half a filled box, over all of it a box that paints nothing.
  Fixture f([](const Entity<kit::TextInputState>& state, ViewContext& cx) {
    return div()
        .size_full()
        .relative_position()
        .child(kit::text_input("name", state, cx).absolute().left(0).top(0).w(200))
        .child(div().id("cover").absolute().left(0).top(0).w(100).h(100).bg(white()))
        .child(div().id("glass").absolute().left(0).top(0).w(300).h(100))
        .into_any_element();
  });
  const QLineEdit* edit = f.line_edit();
  ASSERT_NE(edit, nullptr) << "half of the input still shows";
  // A mask is in the widget's own coordinates; adding the widget's position makes it comparable
  // with the layout's 100 px edge.
  const QRect shown = edit->mask().boundingRect().translated(edit->pos());
  EXPECT_GE(shown.left(), 100);
  EXPECT_GT(shown.width(), 50);
}

}  // namespace
}  // namespace ui
