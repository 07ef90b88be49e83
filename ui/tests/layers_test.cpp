/*
 * Exercises dialogs and sheets stacked over a window: which layer closes, when its callbacks run,
 * what input reaches the content below, and where the focus goes. The fixture draws content with
 * one focused field, against which the tests check that focus returns. Its open and close helpers
 * run the harness until idle, so a test sees the drawn result; tests that call the layer functions
 * directly often have to do that themselves.
 */
#include "ui/kit/layers.h"

#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

class Layers : public testing::Test {
 public:
  void SetUp() override {
    h.render([this](ViewContext& cx) {
      // Set while drawing, so the field has to be drawn once before SetUp can focus it.
      field = cx.use_focus_handle("field");
      return div().id("content").size_full().child(div().id("field").size(20).track_focus(*field)).into_any_element();
    });
    focus(h.window(), *field);
    h.run_until_idle();
  }
  LayerContent text_content(std::string text) {
    // The text is captured by value because the content is built after this function has returned.
    return [text](ViewContext&) { return div().id("body").h(40).child(text).into_any_element(); };
  }
  DialogHandle open(std::string text, DialogOptions options = {}) {
    const DialogHandle handle = open_dialog(h.window(), text_content(std::move(text)), std::move(options));
    h.run_until_idle();
    return handle;
  }
  void close(DialogHandle handle) {
    close_dialog(h.window(), handle);
    h.run_until_idle();
  }
  test::Harness h;
  std::optional<FocusHandle> field;
};

TEST_F(Layers, ClosingTheLowerOfTwoDialogsKeepsTheTop) {
  int approval_closed = 0;
  const DialogHandle approval = open("approve?", {.width = 480, .may_dismiss = nullptr, .on_close = [&](ViewContext&) { ++approval_closed; }});
  const DialogHandle notice = open("notice");
  close(approval);
  EXPECT_EQ(approval_closed, 1);
  EXPECT_TRUE(has_open_dialog(h.window()));
  // Dialog ids follow the place in the stack: with the lower one gone, the notice opened second is
  // dialog-0.
  EXPECT_EQ(h.text("dialog-0"), "notice");
  close(approval);  // closed already: nothing happens
  EXPECT_EQ(approval_closed, 1);
  close(notice);
  EXPECT_FALSE(has_open_dialog(h.window()));
  // The field had the focus before either dialog opened and gets it back although the lower one
  // closed first.
  EXPECT_TRUE(is_focused(h.window(), *field));
}

TEST_F(Layers, TheHookRunsOncePerClosePath) {
  struct Path {
    std::string name;
    std::function<void(Layers&, DialogHandle)> close;
  };
  const std::vector<Path> paths = {
      {"by handle", [](Layers& t, DialogHandle d) { t.close(d); }},
      {"top", [](Layers& t, DialogHandle) { close_top_dialog(t.h.window()); t.h.run_until_idle(); }},
      {"escape", [](Layers& t, DialogHandle) { test::press(t.h, "escape"); }},
      {"backdrop", [](Layers& t, DialogHandle) { test::mouse_down(t.h, {2, 590}); }},
  };
  for (const Path& path : paths) {
    int hooks = 0;
    bool open_during_hook = true;
    // The hook runs when its dialog is already off the stack, which is why closing d again from
    // inside finds nothing to close. It uses d by reference, which is set by then because the hook
    // waits for the close.
    const DialogHandle d = open("question", {.width = 300, .may_dismiss = nullptr, .on_close = [&](ViewContext& cx) {
      ++hooks;
      open_during_hook = has_open_dialog(cx.window());
      close_dialog(cx.window(), d);  // a hook that closes again does not run twice
    }});
    path.close(*this, d);
    // One more close with no dialog open; the count of hooks must stay at 1.
    close_top_dialog(h.window());
    EXPECT_EQ(hooks, 1) << path.name;
    EXPECT_FALSE(open_during_hook) << path.name;
    EXPECT_FALSE(has_open_dialog(h.window())) << path.name;
    EXPECT_TRUE(is_focused(h.window(), *field)) << path.name;
  }
}

TEST_F(Layers, ARefusingDismissCheckKeepsTheDialog) {
  int asked = 0;
  open("approve?", {.width = 480, .may_dismiss = [&](ViewContext&) { ++asked; return false; }, .on_close = nullptr});
  test::press(h, "escape");
  test::mouse_down(h, {2, 590});
  // A press on the panel is not a press on the backdrop.
  test::mouse_down(h, test::centre(h, "body"));
  // Escape and the press on the backdrop asked once each; the press on the panel did not ask.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(has_open_dialog(h.window()));
  // Closing from code does not consult may_dismiss, which would have refused.
  close_top_dialog(h.window());
  EXPECT_FALSE(has_open_dialog(h.window()));
}

TEST_F(Layers, TheBackdropOccludesTheContent) {
  int content_clicks = 0;
  h.render([&](ViewContext&) {
    return div().id("content").size_full().on_click([&](const ClickEvent&, EventContext&) { ++content_clicks; }).into_any_element();
  });
  test::click(h, "content");
  EXPECT_EQ(content_clicks, 1);
  // The refusal keeps the dialog up through both the press and the release, so neither can fall on
  // uncovered content.
  open("on top", {.width = 200, .may_dismiss = [](ViewContext&) { return false; }, .on_close = nullptr});
  test::mouse_move(h, {5, 5});
  EXPECT_FALSE(is_hovered(h.window(), "content"));
  test::mouse_down(h, {5, 5});
  test::mouse_up(h, {5, 5});
  EXPECT_EQ(content_clicks, 1);
}

TEST_F(Layers, SheetsStackAndGiveFocusBack) {
  std::optional<FocusHandle> name_field;
  // name_field is filled when the sheet draws, so the run until idle has to come before the focus
  // call that reads it.
  push_sheet(h.window(), [&](ViewContext& cx) {
    name_field = cx.use_focus_handle("name");
    return div().id("name").size(10).track_focus(*name_field).into_any_element();
  }, 400);
  h.run_until_idle();
  EXPECT_EQ(h.bounds("sheet-0.panel").size.width, 400);
  focus(h.window(), *name_field);
  push_sheet(h.window(), text_content("second"), 300);
  h.run_until_idle();
  EXPECT_EQ(open_sheet_count(h.window()), 2u);
  close_top_sheet(h.window());
  h.run_until_idle();
  // A sheet gives the focus back to what held it when that sheet was pushed: first the name field
  // in the lower sheet, then the field in the content.
  EXPECT_TRUE(is_focused(h.window(), *name_field));
  close_top_sheet(h.window());
  h.run_until_idle();
  EXPECT_TRUE(is_focused(h.window(), *field));
  const std::uint64_t frames = h.redraw_count();
  close_top_sheet(h.window());  // none open: only a redraw
  h.run_until_idle();
  EXPECT_EQ(open_sheet_count(h.window()), 0u);
  EXPECT_EQ(h.redraw_count(), frames + 1);
}

// Escape closes the top layer as its Cancel would: a dialog over a sheet first, then the sheet,
// each giving the focus back.
TEST_F(Layers, EscapeClosesTheTopDialogThenTheTopSheet) {
  push_sheet(h.window(), text_content("sheet"), 400);
  h.run_until_idle();
  open("question");
  // One press closes one layer, so the sheet is still there after the dialog goes.
  test::press(h, "escape");
  EXPECT_FALSE(has_open_dialog(h.window()));
  EXPECT_EQ(open_sheet_count(h.window()), 1u);
  test::press(h, "escape");
  EXPECT_EQ(open_sheet_count(h.window()), 0u);
  EXPECT_TRUE(is_focused(h.window(), *field));
}

}  // namespace
}  // namespace ui::kit
