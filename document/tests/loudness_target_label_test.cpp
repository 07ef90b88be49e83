/*
 * Checks the text shown for each loudness target, a name followed by its LUFS value, and that it
 * follows the interface language, which is shared by the whole process.
 */
#include "document/loudness_target_label.h"

#include <gtest/gtest.h>

#include "base/fill_placeholders.h"
#include "texts/language.h"

namespace sound_app::document {
namespace {

class LoudnessTargetLabelTest : public ::testing::Test {
 protected:
  void TearDown() override { l10n::ui_language.store(previous_); }
  void use(l10n::Language language) { l10n::ui_language.store(static_cast<std::uint8_t>(language)); }

 private:
  // Read when the fixture is built, before the test body changes the language, and stored back in
  // TearDown even if an assertion fails.
  std::uint8_t previous_ = l10n::ui_language.load();
};

TEST_F(LoudnessTargetLabelTest, NamesEachTargetInTheCurrentLanguage) {
  use(l10n::Language::en);
  EXPECT_EQ(loudness_target_label(0), "Streaming (Spotify, YouTube): -14 LUFS");
  EXPECT_EQ(loudness_target_label(1), "Podcast (Apple, Spotify): -16 LUFS");
  EXPECT_EQ(loudness_target_label(2), "Radio and TV (EBU): -23 LUFS");
  EXPECT_EQ(loudness_target_label(3), "US television: -24 LUFS");
  EXPECT_EQ(loudness_target_label(4), "Audiobook: -19 LUFS");
  EXPECT_EQ(ui::fill_placeholders("Match the loudness to {target}",
                                  {{"target", loudness_target_label(0)}}),
            "Match the loudness to Streaming (Spotify, YouTube): -14 LUFS");

  // Switching there and back shows that the label is looked up on each call; the number stays the
  // same.
  use(l10n::Language::de);
  EXPECT_EQ(loudness_target_label(4), "Hörbuch: -19 LUFS");
  use(l10n::Language::en);
  EXPECT_EQ(loudness_target_label(4), "Audiobook: -19 LUFS");
}

}  // namespace
}  // namespace sound_app::document
