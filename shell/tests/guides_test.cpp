/*
 * Pins down the built-in guides: their order, texts, search keywords, block layout and the card
 * each one points at. The guides are built in the language current at the time of the call, so the
 * fixture selects language 0 for the expected English texts and puts the old one back afterwards.
 * Two tables follow the order of the guides and are compared by position, so adding or moving a
 * guide means changing both. The last test builds the list twice to see what a translation may
 * change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/learn/guides.h"
#include "texts/language.h"

namespace shell::learn {
namespace {

// The language is one global value for the whole process, so a test that left it changed would
// affect those that run after it.
class BuiltInGuides : public ::testing::Test {
 protected:
  void SetUp() override { l10n::ui_language.store(0); }
  void TearDown() override { l10n::ui_language.store(language_); }

 private:
  // Read when the fixture is constructed, which is before SetUp overwrites the language.
  std::uint8_t language_ = l10n::ui_language.load();
};

// Gives 0 when the second block holds no steps, so a wrong layout shows up as a wrong count. With
// fewer than two blocks, at() throws; the caller asserts the number of blocks first.
std::size_t step_count(const Guide& guide) {
  const auto* steps = std::get_if<Steps>(&guide.blocks.at(1));
  return steps ? steps->texts.size() : 0;
}

TEST_F(BuiltInGuides, TheListInOrderWithGroupsKeywordsAndBlocks) {
  struct Row {
    const char* id;
    const char* title;
    // No value for the guides at the head of the list, which belong to no group.
    std::optional<std::string> group;
    const char* keywords;
    std::size_t steps;
  };
  const std::vector<Row> rows = {
      {"open", "Open a recording", std::nullopt, "open import file wav flac mp3 sample", 4},
      {"play", "Listen and select", std::nullopt, "play pause select selection zoom loop transport", 5},
      {"edit", "Cut out a part", std::nullopt, "cut delete trim crop silence paste undo", 5},
      {"export", "Save and export", std::nullopt, "save export mp3 wav flac opus aac format bounce", 4},
      {"fix", "Fix a recording in one click", "Clean up", "repair restore enhance hum clicks essential sound", 4},
      {"noise", "Remove background noise", "Clean up", "noise reduction denoise noise print hiss fan", 5},
      {"clicks", "Remove clicks and mouth noises", "Clean up", "declick mouth clicks spectral repair cough breath", 5},
      {"loud", "Set the right loudness", "Clean up", "lufs loudness normalize true peak spotify youtube podcast", 4},
      {"record", "Record your voice", "Record and mix", "record microphone voiceover narration take metronome", 4},
      {"session", "Mix voices and music", "Record and mix", "multitrack session mix ducking tracks clips podcast", 5},
      {"markers", "Mark moments and chapters", "Record and mix", "markers chapters cue transcribe speech to text", 5},
      {"effects", "Change how it sounds", "Effects and music", "effects rack reverb echo eq preview favourite chain", 5},
      {"ringtone", "Make a ringtone from a song", "Effects and music", "ringtone jingle crop fade out mp3 m4r song", 5},
  };
  const std::vector<Guide> guides = built_in_guides();
  // An assertion and not an expectation, because the loop indexes both lists by the same number.
  ASSERT_EQ(guides.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].id);
    const Guide& guide = guides[i];
    EXPECT_EQ(guide.id, rows[i].id);
    EXPECT_EQ(guide.title, rows[i].title);
    EXPECT_EQ(guide.group, rows[i].group);
    EXPECT_EQ(guide.keywords, rows[i].keywords);
    // Every guide has the same three blocks: a paragraph, the steps and a note. The assertion
    // guards the indexing below.
    ASSERT_EQ(guide.blocks.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Paragraph>(guide.blocks[0]));
    EXPECT_EQ(step_count(guide), rows[i].steps);
    EXPECT_TRUE(std::holds_alternative<Note>(guide.blocks[2]));
    EXPECT_FALSE(guide.summary.empty());
  }
  // Guide 5, counted from zero, is "noise". The 13 characters compared are "Steady", a space,
  // "noise" and the space after it, so the check reaches past the second word.
  EXPECT_EQ(std::get<Paragraph>(guides[5].blocks[0]).text.substr(0, 13), "Steady noise ");
}

TEST_F(BuiltInGuides, ShowMeOpensTheSampleAndPointsTheCard) {
  // What the guide's "show me" prepares, the place its card points at, the card's text and the
  // sample to open.
  struct Row {
    ShowMePrepare prepare;
    const char* anchor;
    const char* title;
    const char* body;
    // Only the guide on recording has none.
    std::optional<std::string> sample;
  };
  using enum ShowMePrepare;
  // The rows carry no guide id. They stand in the order of the table in the test above, so the
  // first belongs to "open" and the last to "ringtone".
  const std::vector<Row> rows = {
      {Nothing, "editor", "Single file", "Edit one recording itself: cut, repair, add effects.", "two-voices"},
      {Nothing, "transport", "Play", "Plays from the playhead, or the selection. Press again to pause.", "two-voices"},
      {Nothing, "editor", "Cut", "Drag across the waveform to select. Shift-click extends the selection.", "voiceover"},
      {Nothing, "export", "Export", "Save a copy to share, upload or send.", "voiceover"},
      {FixesTab, "panel", "Fix my recording", "One click for a cleaner, clearer voice at the loudness you chose.",
       "two-voices"},
      {FixesTab, "panel", "Learn noise",
       "Select a moment where only the noise is heard, then learn it so Reduce noise knows what to take away.",
       "lecture"},
      {EffectsBrowser, "browser", "Remove clicks", "Takes out short clicks, pops and mouth sounds.", "voiceover"},
      {FixesTab, "panel", "Loudness",
       "Sets the overall loudness for a podcast, radio or video platform, with safe peaks.", "voiceover"},
      {Nothing, "transport", "Record",
       "Records from your microphone: onto the selected track in a session, otherwise into a new file.", std::nullopt},
      {Nothing, "editor", "Multitrack", "Mix several recordings on tracks; your files stay unchanged.", "podcast"},
      {MarkersTab, "panel", "Markers", "Double-click a marker to rename it. Markers become chapters when you export.",
       "two-voices"},
      {EffectsBrowser, "browser", "Room sound", "Places the sound in a room, from a small booth to a large hall.",
       "birds"},
      {Nothing, "editor", "Select about 30 seconds",
       "Drag across the waveform to select. Shift-click extends the selection.", "piano"},
  };
  const std::vector<Guide> guides = built_in_guides();
  ASSERT_EQ(guides.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Taken from the guide, since the row has no name of its own to show in a failure.
    SCOPED_TRACE(guides[i].id);
    // Every built-in guide must offer this, and the assertion makes the dereference below valid.
    ASSERT_TRUE(guides[i].show_me);
    const ShowMe& show_me = *guides[i].show_me;
    EXPECT_EQ(show_me.prepare, rows[i].prepare);
    EXPECT_EQ(show_me.anchor, rows[i].anchor);
    EXPECT_EQ(show_me.card_title, rows[i].title);
    EXPECT_EQ(show_me.card_body, rows[i].body);
    EXPECT_EQ(show_me.sample, rows[i].sample);
  }
}

// Ids, keywords, samples and anchors must not depend on the language. Since the keywords stay the
// same, a search in German matches against the same words as in English.
TEST_F(BuiltInGuides, GermanKeepsIdsKeywordsAndSamples) {
  // Built while English is still selected. The list keeps its texts when the language changes, and
  // the comparison of titles relies on that.
  const std::vector<Guide> english = built_in_guides();
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::de));
  const std::vector<Guide> german = built_in_guides();
  ASSERT_EQ(german.size(), english.size());
  for (std::size_t i = 0; i < german.size(); ++i) {
    SCOPED_TRACE(english[i].id);
    EXPECT_EQ(german[i].id, english[i].id);
    EXPECT_EQ(german[i].keywords, english[i].keywords);
    EXPECT_EQ(german[i].show_me->sample, english[i].show_me->sample);
    EXPECT_EQ(german[i].show_me->anchor, english[i].show_me->anchor);
    // Every title has to differ, so a guide whose German title is missing or equal to the English
    // one fails here.
    EXPECT_NE(german[i].title, english[i].title);
    // Only the presence of a group is compared, not its name, which is text that may be
    // translated.
    EXPECT_EQ(german[i].group.has_value(), english[i].group.has_value());
  }
}

}  // namespace
}  // namespace shell::learn
