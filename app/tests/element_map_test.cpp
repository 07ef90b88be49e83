#include "app/element_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test/harness.h"

#ifdef ORV_TEST_HOOKS

namespace sound_app::app {
namespace {

using ui::div;

struct Seen {
  std::string path;
  ui::Bounds rect;
  std::string text;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> seen(const std::vector<MappedElement>& mapped) {
  std::vector<Seen> out;
  for (const MappedElement& element : mapped) out.push_back({element.path, element.rect, element.text});
  return out;
}

// What a driver outside the program clicks: the ids on screen with their paths, where they show
// on the screen (the window's content starts at the origin) and their texts; hidden elements,
// those clipped away and those without an id are left out, and a clipped one shows its visible part.
TEST(ElementMap, ListsTheShownIdsWithScreenRectanglesAndTexts) {
  ui::test::Harness h;
  h.render(
      [](ui::ViewContext&) {
        return div()
            .id("root")
            .flex_col()
            .items_start()
            .child(div().id("save").w(80).h(20).flex_row().child(div().id("key").w(20).h(20).child("⌘S")).child("Save"))
            .child(div().h(10).child(div().id("inside").w(30).h(10)))
            .child(div().id("gone").w(30).h(10).invisible().child("Hidden"))
            .child(div()
                       .id("clip")
                       .w(40)
                       .h(10)
                       .overflow_hidden()
                       .flex_row()
                       .child(div().id("half").flex_shrink_0().w(60).h(10))
                       .child(div().id("past").flex_shrink_0().w(20).h(10)))
            .into_any_element();
      },
      {200, 100});
  const ui::Point origin{100, 50};
  EXPECT_EQ(seen(mapped_elements(*h.window().frame(), origin)),
            (std::vector<Seen>{
                {"root", {{100, 50}, {200, 100}}, "⌘SSaveHidden"},
                {"root/save", {{100, 50}, {80, 20}}, "⌘SSave"},
                {"root/save/key", {{100, 50}, {20, 20}}, "⌘S"},
                {"root/inside", {{100, 70}, {30, 10}}, ""},
                {"root/clip", {{100, 90}, {40, 10}}, ""},
                {"root/clip/half", {{100, 90}, {40, 10}}, ""},
            }));
}

}  // namespace
}  // namespace sound_app::app

#endif
