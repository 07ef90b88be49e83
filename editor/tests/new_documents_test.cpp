// New documents made in memory: the start screen's presets and template, the new-file and
// new-session sheets' OK. Each opens one "Opened" tab with no path.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/kit/layers.h"

namespace sound_app::editor {
namespace {

using shell::prefs::Preferences;
using testing::EditorFixture;

// Makes documents through the editor's own entry points and inspects the newest tab. last() reads
// the back of the tab list, so it needs at least one open tab and describes the document made by
// the latest call. audio() and session() build on it, and std::get throws if the tab holds the
// other kind of document. Preferences belong to the app and link the calls: create_new_file()
// stores its choice there, presets leave them alone, and the podcast template takes its rate from
// them.
struct NewDocuments : ::testing::Test {
  const document::DocumentTab& last() { return fx.read().tabs.back(); }
  const dsp::AudioBuffer& audio() { return *std::get<document::SoundFile>(last().document().body).audio; }
  const session::Session& session() { return std::get<session::Session>(last().document().body); }
  std::vector<std::string> track_names() {
    std::vector<std::string> names;
    for (const session::Track& track : session().tracks) names.push_back(track.name);
    return names;
  }
  EditorFixture fx;
};

TEST_F(NewDocuments, PresetsOpenEmptyUntitledFilesAndLeaveThePreferences) {
  // A copy, so it keeps the values from before the presets run.
  const Preferences before = Preferences::current(fx.h.app());
  struct Row {
    std::uint32_t rate;
    bool stereo;
    std::size_t channels;
  };
  // Both rows open in the same editor, so the tabs add up. The stereo flag alone decides the
  // channel count: false gives 1, true gives 2.
  for (const Row& row : {Row{48000, false, 1}, Row{44100, true, 2}}) {
    SCOPED_TRACE(row.rate);
    fx.run([&](Editor& e, EditorContext& cx) { e.new_from_preset(row.rate, row.stereo, cx); });
    EXPECT_EQ(last().name, "Untitled");
    EXPECT_FALSE(last().path.has_value());
    EXPECT_EQ(audio().sample_rate, row.rate);
    EXPECT_EQ(audio().channels.size(), row.channels);
    // An empty file still has its channels; they just hold no frames.
    EXPECT_EQ(audio().frames(), 0u);
    EXPECT_TRUE(std::get<document::SoundFile>(last().document().body).markers->empty());
    ASSERT_EQ(last().history.steps.size(), 1u);
    EXPECT_EQ(last().history.current_step().label.text(), "Opened");
  }
  EXPECT_EQ(fx.read().tabs.size(), 2u) << "two presets, two Untitled tabs";
  // A new document becomes the active tab, here the second one, index 1.
  EXPECT_EQ(fx.read().active_tab, 1u);
  const Preferences after = Preferences::current(fx.h.app());
  EXPECT_EQ(after.sample_rate, before.sample_rate);
  EXPECT_EQ(after.stereo, before.stereo);
}

TEST_F(NewDocuments, TheNewFileSheetsChoiceIsRememberedForLaterDocuments) {
  fx.run([](Editor& e, EditorContext& cx) { e.create_new_file(96000, false, cx); });
  EXPECT_EQ(audio().sample_rate, 96000u);
  EXPECT_EQ(audio().channels.size(), 1u);
  EXPECT_EQ(Preferences::current(fx.h.app()).sample_rate, 96000u);
  EXPECT_FALSE(Preferences::current(fx.h.app()).stereo);
  // The podcast template is made at the remembered rate.
  fx.run([](Editor& e, EditorContext& cx) { e.new_podcast_session(cx); });
  // new_podcast_session() is given no rate, so 96000 can only come from the choice stored by
  // create_new_file() above.
  EXPECT_EQ(session().sample_rate, 96000u);
}

TEST_F(NewDocuments, SessionsAreNamedAfterTheirKindNotTheTemplate) {
  fx.run([](Editor& e, EditorContext& cx) { e.new_podcast_session(cx); });
  EXPECT_EQ(last().name, "Podcast episode.zsound");
  EXPECT_EQ(track_names(), (std::vector<std::string>{"Host", "Guest", "Music", "Sound effects"}));
  EXPECT_EQ(last().save_format, document::SaveFormat::session());

  // This asks for the template's number of tracks, four, with the flag set, yet the tab gets the
  // general name.
  fx.run([](Editor& e, EditorContext& cx) { e.create_new_session(4, 44100, true, cx); });
  EXPECT_EQ(last().name, "Untitled session.zsound") << "the template flag does not name the tab";
  EXPECT_EQ(track_names().size(), 4u);
  EXPECT_EQ(session().sample_rate, 44100u);

  struct Row {
    std::uint64_t asked;
    std::size_t made;
  };
  // The requested count is held between 1 and 64: 0 gives 1, 3 stays 3, and 1000 gives 64.
  // UINT64_MAX shows that the largest request is also cut to 64 and does not wrap round to a small
  // number.
  for (const Row& row : {Row{0, 1}, Row{3, 3}, Row{1000, 64}, Row{UINT64_MAX, 64}}) {
    SCOPED_TRACE(row.asked);
    fx.run([&](Editor& e, EditorContext& cx) { e.create_new_session(row.asked, 48000, false, cx); });
    EXPECT_EQ(last().name, "Untitled session.zsound");
    EXPECT_EQ(session().tracks.size(), row.made);
  }
}

TEST_F(NewDocuments, ANewDocumentHasNothingToUndo) {
  fx.run([](Editor& e, EditorContext& cx) { e.new_from_preset(48000, false, cx); });
  // The opening is the first and only step, so there is no earlier state to return to, and the
  // call must leave it in place.
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(last().history.steps.size(), 1u);
  EXPECT_EQ(last().history.current_step().label.text(), "Opened");
}

TEST_F(NewDocuments, NamesFollowTheLanguage) {
  // The language is set before anything is made, because a document's name is stored as plain text
  // when it is created.
  fx.h.set_language(l10n::Language::de);
  // Expected names come from the same text table the editor uses, so rewording a translation does
  // not break the test. The ".zsound" ending is the same in each language.
  const auto& de = l10n::texts<l10n::EditorTexts>(l10n::Language::de);
  fx.run([](Editor& e, EditorContext& cx) { e.new_from_preset(48000, true, cx); });
  EXPECT_EQ(last().name, std::string(de.untitled));
  fx.run([](Editor& e, EditorContext& cx) { e.new_podcast_session(cx); });
  EXPECT_EQ(last().name, std::string(de.template_podcast_title) + ".zsound");
  EXPECT_EQ(last().history.current_step().label.text(), std::string(de.history_opened));
}

TEST_F(NewDocuments, TheCustomEntriesOnlyOpenTheirSheet) {
  // Starting a custom file only asks for its settings; the tab comes with create_new_file(), which
  // takes the chosen rate and channels.
  fx.run([](Editor& e, EditorContext& cx) { e.start_new_file(cx); });
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 1u);
  EXPECT_TRUE(fx.read().tabs.empty());
}

}  // namespace
}  // namespace sound_app::editor
