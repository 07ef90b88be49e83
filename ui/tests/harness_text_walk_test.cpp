#include "ui/test/harness.h"

#include <gtest/gtest.h>

namespace ui::test {
namespace {

TEST(HarnessTextWalk, FindsTextsPastTheirBoxButNotCutOrHiddenOnes) {
  Harness h;
  h.render([](ViewContext&) {
    return div()
        .id("root")
        .flex_col()
        .items_start()
        .child(div().id("fits").w(300).child("Short"))
        .child(div().id("spills").w(30).whitespace_nowrap().child("A label far too long"))
        .child(div().id("padded").w(60).px(20).whitespace_nowrap().child("Longer"))
        .child(div().id("cut").w(30).overflow_hidden().whitespace_nowrap().text_ellipsis().child("Cut by design"))
        .child(div().id("hidden").w(30).whitespace_nowrap().invisible().child("Hidden text here"))
        .child(div().id("short").w(100).h(4).child("Tall"))
        .into_any_element();
  });
  EXPECT_EQ(h.texts_past_their_box(),
            (std::vector<std::string>{"root/spills: A label far too long", "root/padded: Longer", "root/short: Tall"}));
}

}  // namespace
}  // namespace ui::test
