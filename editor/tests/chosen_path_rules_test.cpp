// The extension rules of chosen save and export paths, and the save panel told the rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/tasks/chosen_path_rules.h"
#include "editor/tests/editor_doubles.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using audio::ExportFormat;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// A file's path comes back untouched whatever its ending, even with none or with a leading dot. A
// session's path is kept only when it already ends in the session extension, in any letter case:
// "Show.ZSOUND" stands, "Show.wav" has its ending replaced and "Show" gains one.
TEST(ChosenPathRulesTest, ASavedFileStandsAsTypedAndASessionTakesItsExtension) {
  struct Case {
    std::string chosen;
    bool session;
    std::string saved;
  };
  // The last two rows hold bytes that are not valid UTF-8, one in the ending and one in the stem.
  // Path names are plain bytes on POSIX systems, so the rule must pass them through without a
  // conversion that rejects or replaces them.
  const Case cases[] = {
      {"/m/Take.ogg", false, "/m/Take.ogg"},     {"/m/Take.FLAC", false, "/m/Take.FLAC"},
      {"/m/Take.wave", false, "/m/Take.wave"},   {"/m/Take.aif", false, "/m/Take.aif"},
      {"/m/Take.M4a", false, "/m/Take.M4a"},     {"/m/Take", false, "/m/Take"},
      {"/m/.hidden", false, "/m/.hidden"},       {"/m/a.b.opus", false, "/m/a.b.opus"},
      {"/m/Show.zip", true, "/m/Show.zsound"},   {"/m/Show.ZSOUND", true, "/m/Show.ZSOUND"},
      {"/m/Show.wav", true, "/m/Show.zsound"},   {"/m/Show", true, "/m/Show.zsound"},
      {"/m/Take.\xff\xfe", false, "/m/Take.\xff\xfe"}, {"/m/T\xffke.mp3", false, "/m/T\xffke.mp3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_save_path(c.chosen, c.session).string(), c.saved) << c.chosen;
  }
  // ".." names no extension.
  EXPECT_EQ(chosen_save_path("/m/..", true).filename().string(), "...zsound");
}

// An ending that already matches the format is kept as typed, in any letter case; another one is
// replaced and a missing one added. "a.aif" becomes "a.aiff" here, although saving a file leaves
// ".aif" alone.
TEST(ChosenPathRulesTest, AnExportedPathCarriesTheFormatsExtension) {
  struct Case {
    std::string chosen;
    ExportFormat format;
    std::string exported;
  };
  const ExportFormat mp3{ExportFormat::Mp3{192}};
  const Case cases[] = {
      {"/m/Talk", mp3, "/m/Talk.mp3"},
      {"/m/talk.Mp3", mp3, "/m/talk.Mp3"},
      {"/m/Song.MP3", mp3, "/m/Song.MP3"},
      {"/m/Song.txt", mp3, "/m/Song.mp3"},
      {"/m/take 2.mp3", ExportFormat{ExportFormat::Wav{audio::PcmDepth::Int16}}, "/m/take 2.wav"},
      {"/m/take 2", ExportFormat{ExportFormat::Aac{128}}, "/m/take 2.m4a"},
      {"/m/a.aif", ExportFormat{ExportFormat::Aiff{audio::PcmDepth::Int16}}, "/m/a.aiff"},
      {"/m/a.ogg", ExportFormat{ExportFormat::Opus{96}}, "/m/a.opus"},
      {"/m/a.flac", ExportFormat{ExportFormat::Flac{16}}, "/m/a.flac"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_export_path(c.chosen, c.format).string(), c.exported) << c.chosen;
  }
}

// The panel knows the rule before it asks whether to replace a file: a session saved as
// "Show.zip" is asked about "Show.zsound", which is what is written; a single file's name is
// asked about as typed. The question is in the user's language.
TEST(ChosenPathRulesTest, TheSavePanelIsToldTheRuleOfTheTabAndAsksInTheUsersLanguage) {
  EditorFixture f;
  f.h.set_language(l10n::Language::de);
  f.open(file_tab(10, "Take", true));
  f.open(session_tab(1, "Show"));
  // Both saves reach the panel double, which records the options in call order: index 0 is the
  // file tab, index 1 the session tab.
  f.run([](Editor& e, EditorContext& cx) {
    e.save(e.tabs[0].id, true, nullptr, cx);
    e.save(e.tabs[1].id, true, nullptr, cx);
  });
  ASSERT_EQ(f.panels->save_options.size(), 2u);
  const ui::SavePanelOptions& file = f.panels->save_options[0];
  // The recorded options are run through the panel's own extension function, so the test checks
  // the resulting path and not how the options store the rule.
  EXPECT_EQ(ui::with_required_extension("/m/Take.ogg", file).string(), "/m/Take.ogg");
  EXPECT_EQ(ui::with_required_extension("/m/Take.mp3", file).string(), "/m/Take.mp3");
  const ui::SavePanelOptions& session = f.panels->save_options[1];
  EXPECT_EQ(ui::with_required_extension("/m/Show.zip", session).string(), "/m/Show.zsound");
  const auto& de = l10n::texts<l10n::EditorTexts>(l10n::Language::de);
  for (const ui::SavePanelOptions& options : f.panels->save_options) {
    EXPECT_EQ(options.replace_question.message, de.replace_existing);
    EXPECT_EQ(options.replace_question.replace, "Ersetzen");
    EXPECT_EQ(options.replace_question.cancel, "Abbrechen");
  }
  // If the German text were the same as the English one, the loop above would pass without proving
  // that the language was followed.
  EXPECT_NE(std::string(de.replace_existing), l10n::texts<l10n::EditorTexts>(l10n::Language::en).replace_existing);
}

// A name the single file cannot be written under is refused, not written under another name.
TEST(ChosenPathRulesTest, ANewFileSavedUnderAnUnwritableNameIsRefused) {
  // The three names cover a sound format that cannot be written, an ending that is no sound
  // format, and no ending at all. All lead to the same notice.
  for (const std::string name : {"Take.ogg", "Take.txt", "Take"}) {
    // A fresh editor and folder for each name keep the notice list and the empty-folder check free
    // of what an earlier name left behind.
    EditorFixture f;
    base::testing::TempFolder out;
    f.open(file_tab(480, "Take", true));
    f.panels->save_answers = {out.path() / name};
    int continued = 0;
    // The callback stands for work that waits on the save. A refused save must not run it, and the
    // tab must keep its name and its unsaved state.
    f.run([&](Editor& e, EditorContext& cx) {
      e.save(e.tabs[0].id, false, [&continued](Editor&, EditorContext&) { ++continued; }, cx);
    });
    EXPECT_TRUE(std::filesystem::is_empty(out.path())) << name;
    EXPECT_EQ(f.notice_texts(), std::vector<std::string>{"This format cannot be written; choose WAV, FLAC or AIFF."})
        << name;
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(f.tab(0).name, "Take");
    EXPECT_FALSE(f.tab(0).clean());
  }
}

}  // namespace
}  // namespace sound_app::editor
