// The program's editor window fills every slot the editor offers for the application: a slot left
// empty makes its step silently skip in the real program, where no test double stands in.

#include <gtest/gtest.h>

#include "app/tests/launched_editor.h"

namespace sound_app::app {
namespace {

class EditorWindowServices : public testing::LaunchedEditor {};

TEST_F(EditorWindowServices, TheProgramsWindowFillsEverySlotOfItsEditor) {
  const editor::Editor& e = editor();
  const editor::EditorServices& services = e.services;
  EXPECT_NE(services.notices, nullptr);
  EXPECT_NE(services.playback, nullptr);
  EXPECT_NE(services.shell, nullptr);
  EXPECT_NE(services.summaries, nullptr);
  EXPECT_NE(services.journal, nullptr);
  EXPECT_TRUE(services.load_audio);
  EXPECT_TRUE(services.spectrum);
  EXPECT_NE(services.wall_clock, nullptr);
  EXPECT_TRUE(services.data_folder);
  EXPECT_TRUE(services.make_demo);
  EXPECT_NE(services.models, nullptr);
  EXPECT_TRUE(services.open_settings);
  EXPECT_TRUE(services.open_about);

  EXPECT_NE(e.operations, nullptr);
  EXPECT_NE(e.area_input, nullptr);
  EXPECT_NE(e.views, nullptr);
  EXPECT_NE(e.guide, nullptr);
  EXPECT_TRUE(e.start_screen);
  EXPECT_TRUE(e.tour);
  EXPECT_TRUE(e.learn_panel);
  EXPECT_TRUE(e.job_registry);
  EXPECT_NE(e.play_links, nullptr);
  EXPECT_NE(e.favourites_file, nullptr);
}

}  // namespace
}  // namespace sound_app::app
