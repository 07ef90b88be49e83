/*
 * Dispatches file drags and drops at window positions and checks what the drop handlers receive.
 * The first test follows a drag into a highlighted target and then drops a mix of URLs, and the
 * second records the order of pointer and drop events. In both, dispatch_file_drop answers whether
 * a drop was delivered.
 */
#include "ui/input/drop.h"

#include "ui/input/pointer.h"

#include "ui/test/harness.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(FileDrop, LocalFilePathsReachTheTopmostTargetAndTheRestIsSkipped) {
  test::Harness h;
  std::vector<std::vector<std::filesystem::path>> dropped;
  std::vector<bool> highlighted;
  h.render([&](ViewContext& cx) {
    // Each build of the view adds one entry, so back() tells what the latest frame saw.
    highlighted.push_back(is_drag_over(cx.window(), "area"));
    return div()
        .id("area")
        .size(200)
        .on_drop([&](const std::vector<std::filesystem::path>& paths, EventContext&) { dropped.push_back(paths); })
        .child(div().id("label").size(20))
        .into_any_element();
  });
  // (10, 10) is over the label, which has no drop handler, so the drag must count for the area
  // around it.
  h.app().update([&](App& a) { dispatch_file_drag(h.window(), a, {10, 10}, true); });
  h.run_until_idle();
  EXPECT_TRUE(highlighted.back());
  // Two of the five become paths: "%20" is decoded to a space, and the host "localhost" is taken
  // as local. The web address, the file on another host and the path with an encoded null byte are
  // skipped.
  const std::vector<std::string> urls = {"file:///tmp/take%201.wav", "https://example.com/a.wav",
                                         "file://server/a.wav", "file:///tmp/a%00b.wav", "file://localhost/tmp/b.flac"};
  EXPECT_TRUE(h.app().update([&](App& a) { return dispatch_file_drop(h.window(), a, {10, 10}, urls); }));
  h.run_until_idle();
  EXPECT_FALSE(highlighted.back());
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], (std::vector<std::filesystem::path>{"/tmp/take 1.wav", "/tmp/b.flac"}));
  // This drop hits the target but has no local file, and the next has a file but falls outside the
  // 200 px area. Both answer false and call no handler.
  EXPECT_FALSE(h.app().update([&](App& a) { return dispatch_file_drop(h.window(), a, {10, 10}, {"https://x.org/a"}); }));
  EXPECT_FALSE(h.app().update([&](App& a) { return dispatch_file_drop(h.window(), a, {300, 300}, {"file:///tmp/c.wav"}); }));
  EXPECT_EQ(dropped.size(), 1u);
}

// A drag's source holds the pointer, so the window hears of no moves until the drop; a view
// that places what is dropped by the last pointer position must see the drop's point.
TEST(FileDrop, TheWindowHearsThePointerAtTheDropBeforeTheDrop) {
  test::Harness h;
  std::vector<std::string> heard;
  h.render([&](ViewContext&) {
    return div()
        .id("root")
        .size(400)
        .on_mouse_move([&](const MouseMoveEvent& event, EventContext&) {
          heard.push_back("move " + std::to_string(static_cast<int>(event.position.x)) + "," +
                          std::to_string(static_cast<int>(event.position.y)));
        })
        .child(div().id("lower").mt(200).size(200).on_drop(
            [&](const std::vector<std::filesystem::path>&, EventContext&) { heard.push_back("drop"); }))
        .into_any_element();
  });
  // Puts the pointer somewhere other than the drop point, then forgets that move, so that what is
  // heard next comes from the drop.
  h.app().update([&](App& a) { dispatch_mouse_move(h.window(), a, MouseMoveEvent{.position = {10, 10}, .modifiers = {}, .pressed = std::nullopt}); });
  heard.clear();
  // The lower box starts at y 200, so (30, 250) is on it.
  EXPECT_TRUE(h.app().update([&](App& a) { return dispatch_file_drop(h.window(), a, {30, 250}, {"file:///tmp/a.wav"}); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"move 30,250", "drop"}));
  // A drop with no file in it tells nothing.
  heard.clear();
  // The point is new and on the target, so a move sent before the URLs were examined would be
  // heard.
  EXPECT_FALSE(h.app().update([&](App& a) { return dispatch_file_drop(h.window(), a, {30, 260}, {"https://x.org/a"}); }));
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace ui
