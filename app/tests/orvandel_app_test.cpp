#include "app/orvandel_app.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(app.update_feed().starts_with("https://")) << app.update_feed();
  EXPECT_TRUE(app.icon_svg.starts_with("<svg"));
  EXPECT_NE(app.icon_svg.find(R"(viewBox="0 0 1024 1024")"), std::string_view::npos);
  EXPECT_LT(app.icon_svg.size(), 1024u);
}

}  // namespace
}  // namespace sound_app::app
