/*
 * Checks the state a document tab starts with and the values it derives from its history. Tabs are
 * made either by DocumentTab::new_head, which leaves the document unsaved, or from History::start,
 * which begins as saved. The tests then change fields or call a method and look at the length, the
 * clean state, the view revision or the fitted zoom. The first test also switches the global
 * interface language and puts it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "document/history/document_tab.h"
#include "document/tests/container_equality.h"
#include "document/tests/document_fixtures.h"
#include "texts/language.h"

namespace sound_app::document {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// Puts the clips on one track with id 1, so callers number them from 2. No media entry is added.
Document session_with_clips(std::vector<session::Clip> clips) {
  session::Session s = session::Session::create(48000);
  s.tracks.push_back(track(1, std::move(clips)));
  return Document{session::Json::object(), std::nullopt, std::move(s)};
}

TEST(DocumentTabTest, ANewHeadHoldsOneUnsavedStepAndTheInitialFields) {
  const std::uint8_t language = l10n::ui_language.load();
  l10n::ui_language.store(1);  // German
  CarriedContainer kept;
  kept.created = 1234;
  const DocumentTab tab = DocumentTab::new_head(file_document(ramp_audio(1, 10)), std::filesystem::path("/a/b.wav"),
                                                SaveFormat::session(), "b.wav", kept);
  // Put back before the first ASSERT, which could end the test early and leave German set for
  // later tests. The label below still reads German, so its text was fixed when the step was made.
  l10n::ui_language.store(language);

  ASSERT_EQ(tab.history.steps.size(), 1u);
  EXPECT_EQ(tab.history.steps[0].label.text(), "Geöffnet");
  EXPECT_EQ(tab.history.saved_at, std::nullopt);
  EXPECT_EQ(tab.history.memory_budget, std::uint64_t{2147483648});
  EXPECT_EQ(tab.kept_container, kept);
  EXPECT_EQ(tab.view, ViewState{});
  EXPECT_EQ(tab.name, "b.wav");
  EXPECT_EQ(tab.path, std::filesystem::path("/a/b.wav"));
  EXPECT_EQ(tab.source_tags, audio::Tags{});
  EXPECT_TRUE(tab.carried_chunks.empty());
  EXPECT_FALSE(tab.first_unsaved_change_at || tab.last_change_at || tab.last_kept_at);
  EXPECT_EQ(tab.journal_after, 30s);
  EXPECT_EQ(tab.journal_quiet, 1s);
  EXPECT_EQ(tab.save_format, SaveFormat::session());
  EXPECT_EQ(tab.view_revision, 1u);
  EXPECT_EQ(tab.document_revision, 1u);
  EXPECT_FALSE(tab.lossy_overwrite_confirmed);
  EXPECT_EQ(tab.view_start, 0.0);
  EXPECT_EQ(tab.frames_per_pixel, 256.0);
  EXPECT_EQ(tab.view_width, 800.0f);
  EXPECT_NE(tab.media_cache, nullptr);
  // Nothing has been edited, yet the tab is not clean because no step is marked as saved.
  EXPECT_FALSE(tab.clean());
}

TEST(DocumentTabTest, LengthIsTheFilesFramesOrTheLatestClipEnd) {
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  const auto length_of = [](Document document) { return DocumentTab(History::start(std::move(document), std::string_view("x"), 0)).length_frames(); };
  EXPECT_EQ(length_of(file_document(ramp_audio(2, 1000))), 1000u);
  EXPECT_EQ(length_of(file_document(ramp_audio(0, 0))), 0u);
  EXPECT_EQ(length_of(session_with_clips({})), 0u);
  EXPECT_EQ(length_of(session_with_clips({clip(2, 5000, 100), clip(3, 0, 9000)})), 9000u);
  // The end would come out as 89 if it wrapped round 64 bits; the length stops at the largest
  // value instead.
  EXPECT_EQ(length_of(session_with_clips({clip(2, kLast - 10, 100)})), kLast);
}

TEST(DocumentTabTest, CleanWhenSavedAtTheCurrentStepOrDiscardedAtTheCurrentRevision) {
  DocumentTab tab(History::start(file_document(ramp_audio(1, 10)), std::string_view("x"), 0));
  EXPECT_TRUE(tab.clean());
  tab.history.saved_at.reset();
  EXPECT_FALSE(tab.clean());
  tab.discarded_revision = tab.document_revision;
  EXPECT_TRUE(tab.clean());
  // A discard holds only for the revision it was made at, so the next change makes the tab unclean
  // again.
  ++tab.document_revision;
  EXPECT_FALSE(tab.clean());
}

TEST(DocumentTabTest, SetViewStateCountsOnlyAChange) {
  DocumentTab tab(History::start(file_document(ramp_audio(1, 10)), std::string_view("x"), 0));
  tab.set_view_state(ViewState{});
  EXPECT_EQ(tab.view_revision, 1u);
  tab.set_view_state(plain_view(2, 5));
  EXPECT_EQ(tab.view_revision, 2u);
  EXPECT_EQ(tab.view, plain_view(2, 5));
  tab.set_view_state(plain_view(2, 5));
  EXPECT_EQ(tab.view_revision, 2u);
}

TEST(DocumentTabTest, TheFirstFitShowsTheWholeFileOrOneSecond) {
  struct Case {
    std::size_t frames;
    std::uint32_t rate;
    float width;
    double frames_per_pixel;
  };
  // The frames are spread over 96 percent of the width: a width counted as 50 gives 48 px, and
  // 96000 / 48 is 2000.
  const std::vector<Case> cases = {
      {96000, 48000, 1000.0f, 100.0},  // two seconds over 960 px
      {100, 48000, 1000.0f, 50.0},     // shorter than a second: one second
      {96000, 48000, 10.0f, 2000.0},   // narrower than 50 px counts as 50
      {10, 1000, 1e6f, 1.0 / 32.0},    // never closer than 1/32 frame per pixel
  };
  for (const Case& c : cases) {
    DocumentTab tab(History::start(file_document(ramp_audio(1, c.frames, c.rate)), std::string_view("x"), 0));
    // A start away from 0 shows that fitting resets it.
    tab.view_start = 500.0;
    tab.fit_view(c.width);
    EXPECT_DOUBLE_EQ(tab.frames_per_pixel, c.frames_per_pixel) << c.frames << " " << c.width;
    EXPECT_EQ(tab.view_start, 0.0);
    EXPECT_TRUE(tab.view_fitted);
  }
}

}  // namespace
}  // namespace sound_app::document
