#include "app/orvandel_host.h"

#include <gtest/gtest.h>

#include "texts/language.h"
#include "ui/test/harness.h"

namespace sound_app::app {
namespace {

TEST(OrvandelHostTest, TheContentAnswersItsSlots) {
  l10n::ui_language = 0;
  ui::test::Harness h;
  const OrvandelHost host;
  const shell::AppContent& content = host.home_content();
  EXPECT_EQ(&content, static_cast<const shell::AppContent*>(&host));
  EXPECT_EQ(content.content_revision(), 103);
  EXPECT_EQ(content.craft_name(), "audio editing");
  EXPECT_EQ(content.custom_format_label(), "Your own sample rate and channels");
  EXPECT_EQ(content.openable_extensions().size(), 18u);
  EXPECT_TRUE(content.can_open_path("/music/Take 1.WAV"));
  EXPECT_FALSE(content.can_open_path("/music/notes.txt"));
  EXPECT_TRUE(content.reduce_motion_applies());
  EXPECT_EQ(content.start_subtitle(), std::nullopt);
  EXPECT_FALSE(content.shows_start_extras());
  EXPECT_TRUE(content.start_notices().empty());
  EXPECT_EQ(content.recent_picture("/music/a.zsound", h.app()), std::nullopt);
  EXPECT_NE(content.new_callbacks(), content.new_callbacks());
  // Without an editor there is nothing to read or run.
  EXPECT_TRUE(content.recent_documents(h.app()).empty());
  EXPECT_FALSE(content.with_editor(h.app(), [](editor::Editor&, editor::EditorContext&) {}));
}

// The start screen's content comes with the start screen; until then these lists are empty.
TEST(OrvandelHostTest, TheStartScreenListsAnswerEmptyUntilTheStartScreenContentLands) {
  const OrvandelHost host;
  EXPECT_TRUE(host.built_in_entries().empty());      // slot 4
  EXPECT_TRUE(host.new_document_presets().empty());  // slot 5
  EXPECT_TRUE(host.templates().empty());             // slot 8
  EXPECT_TRUE(host.samples().empty());               // slot 9
}

TEST(OrvandelHostTest, TheGuidesAreTheBuiltInOnes) {
  l10n::ui_language = 0;
  const OrvandelHost host;
  const std::vector<shell::learn::Guide> guides = host.guides();  // slot 10
  ASSERT_EQ(guides.size(), 13u);
  EXPECT_EQ(guides.front().id, "open");
  EXPECT_EQ(guides.back().id, "ringtone");
}

TEST(OrvandelHostTest, TheHostAnswersItsSlots) {
  l10n::ui_language = 1;
  ui::test::Harness h;
  OrvandelHost host;
  EXPECT_TRUE(host.uses_documents());
  EXPECT_FALSE(host.has_recent_documents(h.app()));
  EXPECT_EQ(host.settings_pages(), (std::vector<shell::AppSettingsPage>{{"Audio", "Audio", "icons/speaker.svg"},
                                                                       {"Editing", "Bearbeitung", "icons/scissors.svg"}}));
  l10n::ui_language = 0;
  EXPECT_EQ(host.text(9), "audio editing");
  EXPECT_EQ(host.text(0), "Your own sample rate and channels");
  EXPECT_EQ(host.text(1'000'000), "");
  EXPECT_FALSE(host.with_current_editor(h.app(), [](editor::Editor&, editor::EditorContext&) {}));
}

}  // namespace
}  // namespace sound_app::app
