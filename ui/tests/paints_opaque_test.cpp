/*
 * Renders small element trees one by one and compares what qt::paints_opaque says of each frame
 * with the expected answer. Two trees cover the window; each of the other six breaks one
 * condition.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui/element.h"
#include "ui/qt/paint.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

// Whether a window need not be cleared under the frame: only where the frame's first paint is
// an opaque, square background over all of it.
TEST(PaintsOpaque, OnlyAnOpaqueSquareBackgroundOverTheWholeWindow) {
  // This size is both the render size and the rectangle asked about. The case that falls short
  // relies on it: a height of 99.5 against 100 leaves a strip of half a unit uncovered, enough for
  // a false.
  constexpr Size kWindow{200, 100};
  const Hsla kOpaque = rgb(0x202024);
  struct Case {
    const char* name;
    std::function<AnyElement()> root;
    bool covers;
  };
  const Case cases[] = {
      {"an opaque background", [&] { return div().size_full().bg(kOpaque).into_any_element(); }, true},
      {"within a bare wrapper",
       [&] { return div().size_full().child(div().size_full().bg(kOpaque)).into_any_element(); }, true},
      {"see-through", [] { return div().size_full().bg(rgba(0x20202480)).into_any_element(); }, false},
      {"rounded corners", [&] { return div().size_full().bg(kOpaque).rounded(6).into_any_element(); }, false},
      {"half opacity", [&] { return div().size_full().bg(kOpaque).opacity(0.5f).into_any_element(); }, false},
      {"short of the window", [&] { return div().w(200).h(99.5f).bg(kOpaque).into_any_element(); }, false},
      {"a wrapper with a border",
       [&] { return div().size_full().border(1).child(div().size_full().bg(kOpaque)).into_any_element(); }, false},
      {"no background", [] { return div().size_full().into_any_element(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    h.render([&c](ViewContext&) { return c.root(); }, kWindow);
    // A null frame ends the whole test, later cases included, since the next line dereferences it.
    ASSERT_TRUE(h.window().frame());
    EXPECT_EQ(qt::paints_opaque(*h.window().frame(), QRectF(0, 0, kWindow.width, kWindow.height)), c.covers);
  }
}

}  // namespace
}  // namespace ui
