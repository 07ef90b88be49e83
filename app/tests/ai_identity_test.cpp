/*
 * Installs the application's description first, then expects the AI server's identity to carry its
 * names, identifier and version.
 */
#include "app/ai_identity.h"

#include <gtest/gtest.h>

#include "app/orvandel_app.h"
#include "app/shell_app.h"

namespace shell::ai {
namespace {

TEST(AiIdentity, NamesTheApplication) {
  set_app(sound_app::app::orvandel_app());
  EXPECT_EQ(server_identity(),
            (sound_app::ai_connect::ServerIdentity{"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"}));
}

}  // namespace
}  // namespace shell::ai
