// sound::Transcribe decides whether the transcription of the active file starts now; and the
// way a control hands its number to the editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "base/testing/captured_log.h"
#include "editor/tests/editor_doubles.h"
#include "speech/recogniser/whisper_api.h"
#include "speech/transcription/start_transcription.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

class TranscribeCommand : public ::testing::Test {
 protected:
  // Whether the command started the transcription of the active tab.
  bool starts() {
    base::testing::CapturedLog log(base::log::Level::Debug);
    ui::dispatch_action(fx.h.window(), fx.h.app(), sound::Transcribe{});
    fx.settle();
    return std::ranges::find(log.lines, "[DEBUG sound_app::editor] start_transcription is not part of this build yet") !=
           log.lines.end();
  }
  EditorFixture fx;
};

TEST_F(TranscribeCommand, StartsAtOnceWithAContextOrWithoutARecogniserInThisBuild) {
  fx.open(testing::file_tab(48'000));
  EXPECT_EQ(starts(), !ml::speech::recogniser_built()) << "without models nothing is asked";
  fx.update([](Editor& e, EditorContext&) {
    e.transcription_context = std::make_shared<const ml::speech::TranscriptionServices>();
  });
  EXPECT_TRUE(starts());
}

TEST_F(TranscribeCommand, NothingWhileOneRunsOnASessionOrWithoutADocument) {
  fx.update([](Editor& e, EditorContext&) {
    e.transcription_context = std::make_shared<const ml::speech::TranscriptionServices>();
  });
  EXPECT_FALSE(starts());
  fx.open(testing::session_tab());
  EXPECT_FALSE(starts());
  fx.open(testing::file_tab(48'000));
  fx.update([](Editor& e, EditorContext&) { e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, 1}; });
  EXPECT_FALSE(starts());
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST(EditorHandle, AControlsNumberReachesTheEditorWhileItLives) {
  ui::test::Harness h;
  ui::Entity<Editor> editor = h.app().new_entity<Editor>();
  const ui::WeakEntity<Editor> weak = editor.downgrade();
  double received = 0.0;
  const auto handler = [&](Editor&, double value, EditorContext&) { received = value; };
  EXPECT_TRUE(Editor::update_with_value(weak, h.app(), handler, 0.25).has_value());
  EXPECT_EQ(received, 0.25);
  editor = {};
  const auto gone = Editor::update_with_value(weak, h.app(), handler, 0.75);
  ASSERT_FALSE(gone.has_value());
  EXPECT_EQ(gone.error().message, "entity released");
  EXPECT_EQ(received, 0.25);
}

}  // namespace
}  // namespace sound_app::editor
