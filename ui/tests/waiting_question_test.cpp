/*
 * Answers a question shown in a dialog and checks whether the dialog goes away. Each row opens a
 * new dialog, builds a question around it whose send function succeeds or fails as the row says,
 * and passes answer code 3 to it. The dialog closes when the code was delivered and the owner is
 * still alive.
 */
#include "ui/kit/waiting_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/test/harness.h"

namespace ui::kit {
namespace {

TEST(WaitingQuestion, AnAnswerClosesTheQuestionOnlyWhenDelivered) {
  test::Harness h;
  Window* window = &h.render([](ViewContext&) { return div().id("root").size_full().into_any_element(); });
  struct Row {
    std::string name;
    bool delivered;
    bool owner_alive;
    bool dialog_closes;
  };
  for (const Row& row : {Row{"delivered", true, true, true}, Row{"full channel", false, true, false},
                         Row{"gone owner", true, false, false}}) {
    SCOPED_TRACE(row.name);
    const DialogHandle question_dialog =
        open_dialog(*window, [](ViewContext&) { return div().id("question").into_any_element(); }, {});
    h.run_until_idle();
    std::vector<std::uint8_t> sent;
    auto owner = std::make_shared<int>(0);
    WaitingQuestion question{.window = {window->id()},
                             .dialog = question_dialog,
                             .try_send =
                                 [&](std::uint8_t code) {
                                   if (row.delivered) sent.push_back(code);
                                   return row.delivered;
                                 },
                             .owner = owner};
    // Dropped after the question was built, so this row covers an owner that goes away while the
    // question waits.
    if (!row.owner_alive) owner.reset();
    update_window(question, 3, h.app());
    h.run_until_idle();
    // A gone owner does not stop the sending: the code still arrives, but the dialog stays.
    EXPECT_EQ(sent, row.delivered ? std::vector<std::uint8_t>{3} : std::vector<std::uint8_t>{});
    // Not equal, because the question must be found exactly when the dialog should not close.
    EXPECT_NE(h.find("question") != nullptr, row.dialog_closes);
    // Clears a dialog that stayed open, so that the next row does not find the old question.
    close_dialog(*window, question_dialog);
    h.run_until_idle();
  }
}

}  // namespace
}  // namespace ui::kit
