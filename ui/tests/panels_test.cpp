/*
 * Checks file naming, the save dialog and the message prompt, the last two with real Qt widgets.
 * The extension rule is first tried alone as a function, then through SavePanelDialog, where
 * accept() settles the final name, asks about an existing file and leaves the result in chosen().
 * The prompt instead answers through a callback, so its tests look up the open box and act on it
 * from outside.
 */
#include "ui/services/panels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "ui/qt/qt_panels.h"
#include "ui/test/harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(SavePanel, TheRequiredExtensionIsSetUnlessTheNameHasAnAcceptedOne) {
  const SavePanelOptions wav{.folder = {}, .suggested_name = {}, .required_extension = "wav",
                             .accepted_extensions = {"wav", "wave", "flac", "mp3"}, .replace_question = {}};
  const SavePanelOptions mp3{.folder = {}, .suggested_name = {}, .required_extension = "mp3", .accepted_extensions = {},
                             .replace_question = {}};
  struct Case {
    const SavePanelOptions* options;
    std::string path;
    std::string expected;
  };
  // An accepted extension counts in either case, so take.FLAC stays, while .txt gives way to the
  // required one. A leading dot starts no extension: .hidden gains .wav. With an empty accepted
  // list the required extension still counts as accepted, and the bare dot of "Song." is not
  // doubled.
  const Case cases[] = {
      {&wav, "/d/take", "/d/take.wav"},       {&wav, "/d/take.FLAC", "/d/take.FLAC"},
      {&wav, "/d/take.txt", "/d/take.wav"},   {&wav, "/d/.hidden", "/d/.hidden.wav"},
      {&wav, "/d/a.b.wave", "/d/a.b.wave"},   {&mp3, "/d/Song.MP3", "/d/Song.MP3"},
      {&mp3, "/d/Song.txt", "/d/Song.mp3"},   {&mp3, "/d/Song", "/d/Song.mp3"},
      {&mp3, "/d/Song.", "/d/Song.mp3"},
  };
  for (const Case& c : cases) EXPECT_EQ(with_required_extension(c.path, *c.options).string(), c.expected) << c.path;
}

class SavePanelAdapter : public testing::Test {
 protected:
  // The one file in the folder: the name "take" collides with it and "new" does not.
  void SetUp() override { temporary.write("take.wav", "keep"); }

  // Types `name` into the panel and presses its Save button; answers what was asked.
  std::vector<std::filesystem::path> save(const std::string& name, bool replace, std::optional<std::filesystem::path>& chosen) {
    SavePanelOptions options{.folder = folder, .suggested_name = name, .required_extension = "wav",
                             .accepted_extensions = {}, .replace_question = {}};
    qt::SavePanelDialog dialog(nullptr, options);
    std::vector<std::filesystem::path> asked;
    // Takes the place of the message box. It notes the path before answering, so an empty list
    // means that no question was put.
    dialog.confirm_replace = [&](const std::filesystem::path& p) {
      asked.push_back(p);
      return replace;
    };
    dialog.accept();
    // Overwritten on every call, so a path chosen by an earlier save cannot pass for this one's.
    chosen = dialog.chosen();
    return asked;
  }

  test::Harness h;  // for the Qt application
  base::testing::TempFolder temporary;
  // Initialised from the member above, so it has to stay declared after it.
  const std::filesystem::path folder = temporary.path();
};

TEST_F(SavePanelAdapter, AsksBeforeReplacingTheFileOfTheFinalName) {
  std::optional<std::filesystem::path> chosen;
  // The extension is added before the look for an existing file, so "take" is asked about as
  // take.wav. A refusal leaves nothing chosen.
  EXPECT_EQ(save("take", false, chosen), std::vector{folder / "take.wav"});
  EXPECT_FALSE(chosen);
  EXPECT_EQ(save("take", true, chosen), std::vector{folder / "take.wav"});
  EXPECT_EQ(chosen, folder / "take.wav");
  // The name becomes new.wav, which does not exist, so the false answer is never used and the path
  // is chosen.
  EXPECT_TRUE(save("new.txt", false, chosen).empty());
  EXPECT_EQ(chosen, folder / "new.wav");
}

// The panel's own question before a file is replaced speaks the words it was given: the
// message with the file's final name, and the two buttons, the cancel one chosen by Escape.
TEST_F(SavePanelAdapter, AsksAboutReplacingInTheWordsItIsGiven) {
  const SavePanelOptions options{.folder = folder,
                                 .suggested_name = "take",
                                 .required_extension = "wav",
                                 .accepted_extensions = {},
                                 .replace_question = {.message = "\u201e{name}\u201c ist bereits vorhanden. Ersetzen?",
                                                      .replace = "Ersetzen",
                                                      .cancel = "Abbrechen"}};
  for (const std::string answer : {"Abbrechen", "Ersetzen"}) {
    qt::SavePanelDialog dialog(nullptr, options);
    std::string asked;
    std::vector<std::string> buttons;
    // Queued before accept(), which does not return until the question is answered; the timer
    // fires while the box is open and clicks for the user.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Without a box the strings stay empty, and the expectations after accept() report it.
      if (!box) return;
      asked = box->text().toStdString();
      for (QAbstractButton* button : box->buttons()) buttons.push_back(button->text().toStdString());
      for (QAbstractButton* button : box->buttons()) {
        if (button->text().toStdString() == answer) return button->click();
      }
    });
    dialog.accept();
    // The {name} in the message is filled with the final name, not with the "take" that was
    // suggested.
    EXPECT_EQ(asked, "\u201etake.wav\u201c ist bereits vorhanden. Ersetzen?");
    EXPECT_EQ(buttons.size(), 2u);
    EXPECT_NE(std::ranges::find(buttons, "Ersetzen"), buttons.end());
    EXPECT_NE(std::ranges::find(buttons, "Abbrechen"), buttons.end());
    EXPECT_EQ(dialog.chosen().has_value(), answer == "Ersetzen") << answer;
  }
}

// Returns the first visible message box, or null. The visibility check passes over a box that has
// closed but still exists, which matters once a second prompt is opened.
QMessageBox* open_message_box() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  }
  return nullptr;
}

TEST(PromptAdapter, PlainTextAndEscapeChoosesCancel) {
  test::Harness h;
  h.render([](ViewContext&) { return div().into_any_element(); });
  qt::QtPanels panels;
  std::vector<std::optional<std::size_t>> answers;
  const Prompt prompt{.level = PromptLevel::Warning,
                      .message = "Allow <img src=x>?",
                      .detail = "<b>detail</b>",
                      .buttons = {{"Allow", PromptButton::Role::Confirm}, {"Deny", PromptButton::Role::Cancel}, {"Later", PromptButton::Role::Plain}}};
  // The call returns with the box still open; the answer comes later as an index into the buttons,
  // here 0 for Allow, 1 for Deny and 2 for Later.
  panels.prompt(h.window(), prompt, [&](std::optional<std::size_t> a) { answers.push_back(a); });
  QMessageBox* box = open_message_box();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text().toStdString(), "Allow <img src=x>?\n\n<b>detail</b>");
  // Escape picks the button by its Cancel role, not by its place: Deny is in the middle, hence the
  // answer 1.
  QTest::keyClick(box, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(answers, (std::vector<std::optional<std::size_t>>{1}));

  panels.prompt(h.window(), prompt, [&](std::optional<std::size_t> a) { answers.push_back(a); });
  box = open_message_box();
  ASSERT_TRUE(box);
  // A box that goes unanswered must still call back, once and with no index, or the caller would
  // wait for ever. The pointer is dead from here on.
  delete box;  // as when its window goes
  EXPECT_EQ(answers.back(), std::nullopt);
  EXPECT_EQ(answers.size(), 2u);
}

}  // namespace
}  // namespace ui
