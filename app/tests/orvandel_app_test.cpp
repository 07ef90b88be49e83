#include "app/orvandel_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/update_settings.h"

namespace sound_app::app {
namespace {

TEST(OrvandelAppTest, TheDescriptorNamesOrvandel) {
  const shell::App& app = orvandel_app();
  EXPECT_EQ(app.name, "sound");
  EXPECT_EQ(app.display_name, "Orvandel");
  EXPECT_EQ(app.bundle_id, "hu.zorvik.sound");
  EXPECT_EQ(app.product_id, "zorvik-sound");
  EXPECT_EQ(app.update_file_prefix, "zorvik-sound");
  EXPECT_TRUE(app.website.starts_with("https://"));
  EXPECT_TRUE(app.icon_svg.starts_with("<svg"));
  EXPECT_NE(app.icon_svg.find(R"(viewBox="0 0 1024 1024")"), std::string_view::npos);
  EXPECT_LT(app.icon_svg.size(), 1024u);
}

// The update settings come from the build (ORV_UPDATE_FEED, ORV_UPDATE_KEYS naming a file,
// ORV_UPDATE_CONTEXT), all empty by default: such a build does not check for updates.
TEST(OrvandelAppTest, TheUpdateSettingsAreTheBuildsOwn) {
  EXPECT_EQ(orvandel_app().update_feed(), ORV_UPDATE_FEED_SET);
  EXPECT_EQ(update_context_setting(), ORV_UPDATE_CONTEXT_SET);
  std::string key_list;
  if (const std::string file = ORV_UPDATE_KEYS_SET; !file.empty()) {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    key_list = text.str();
  }
  EXPECT_EQ(update_key_list_setting(), key_list);
}

}  // namespace
}  // namespace sound_app::app
