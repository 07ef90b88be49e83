// The whole editor window as a user meets it: what the title bar folds when narrow, the AI
// Connect chip's dot and press, files dropped on the window, and a window that settles.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ai_connect/session.h"
#include "editor/tests/editor_doubles.h"
#include "texts/language.h"
#include "ui/kit/tooltip.h"
#include "ui/input/drop.h"
#include "ui/test/input.h"
#include "ui/test/offscreen.h"
#include "widgets/components/tour/tour.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;

// Records what the editor hands over when files are dropped. Each drop is one entry, so a test can
// tell one drop of two files from two drops of one.
class DropOperations final : public testing::QuietWindowOperations {
 public:
  void on_files_dropped(Editor&, std::vector<std::filesystem::path> paths, EditorContext&) override {
    dropped.push_back(std::move(paths));
  }
  std::vector<std::vector<std::filesystem::path>> dropped;
};

// AI Connect on in the fixture's app, with `client` connected when given and `working` when set.
class AiConnectOn {
 public:
  // Starts in the waiting state: switched on, with no client connected. The installed session is
  // kept as a member, so it lasts as long as this object does.
  explicit AiConnectOn(EditorFixture& f)
      : f_(f), installed_(::shell::ai::install_ai_session(f.h.app(), nullptr, {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"})) {
    set(std::nullopt, false);
  }
  // The connections are cleared first, so a call describes the whole state and does not add to the
  // one before. The editor is notified separately and the window settled, so the next look at the
  // frame shows the new state.
  void set(std::optional<std::string> client, bool working) {
    (void)installed_.session.update(f_.h.app(), [&](::shell::ai::Session& s, ui::Context<::shell::ai::Session>& cx) {
      s.running = true;
      s.connections.clear();
      if (client) s.connections.push_back({1, std::make_shared<const std::string>(*client)});
      if (working) {
        s.activity = std::make_shared<const std::string>("Reading");
      } else {
        s.activity.reset();
      }
      cx.notify();
    });
    f_.update([](Editor&, EditorContext& cx) { cx.notify(); });
    f_.settle();
  }

 private:
  EditorFixture& f_;
  ::shell::ai::InstalledAiSession installed_;
};

// Drawn and not hidden in the row's fold.
bool shown(EditorFixture& f, const char* id) {
  // A folded item can still have a node in the frame, marked as hidden, so finding the id is not
  // enough.
  const ui::FrameNode* node = f.h.find(id);
  return node && !node->hidden;
}

TEST(EditorWindowTest, At760PxModeAndHelpFoldWhileTheChipAndExportStay) {
  for (const float width : {1440.0f, 760.0f}) {
    EditorFixture f{{.size = {width, 900}}};
    AiConnectOn ai(f);
    // The long name competes with the title bar's items for room. At 760 the mode switch and the
    // help must give way, while the chip and the export button stay within the window's right
    // edge.
    f.open(file_tab(480, "A rather long recording name.wav"));
    const bool wide = width > 1000;
    EXPECT_EQ(shown(f, "mode-switch"), wide) << width;
    EXPECT_EQ(shown(f, "help"), wide) << width;
    for (const char* id : {"ai-connect-chip", "export"}) {
      ASSERT_TRUE(shown(f, id)) << id << " " << width;
      EXPECT_LE(f.h.bounds(id).right(), width) << id << " " << width;
    }
  }
}

TEST(EditorWindowTest, TheChipDotsThreeStatesDrawInThreeColours) {
  EditorFixture f;
  AiConnectOn ai(f);
  // Reads the pixel in the middle of the dot. The bounds are looked up on each call, because the
  // dot may move when the chip's state changes.
  auto dot = [&] {
    const ui::Bounds b = f.h.bounds("ai-connect-dot");
    return f.h.pixel(static_cast<int>(b.left() + b.size.width / 2), static_cast<int>(b.top() + b.size.height / 2));
  };
  const ui::test::Pixel waiting = dot();
  ai.set("Claude", false);
  const ui::test::Pixel connected = dot();
  ai.set("Claude", true);
  const ui::test::Pixel working = dot();
  EXPECT_NE(waiting, connected);
  EXPECT_NE(connected, working);
  EXPECT_NE(waiting, working);
}

TEST(EditorWindowTest, TheChipsTooltipIsThePlainHintAlone) {
  // The expected hint is the English one, and the language is a global that another test may have
  // changed.
  l10n::ui_language.store(0);
  EditorFixture f;
  AiConnectOn ai(f);
  ai.set("Claude", false);
  ui::test::mouse_move(f.h, ui::test::centre(f.h, "ai-connect-chip"));
  // The tooltip appears only after the pointer has rested for the delay; the test moves the
  // harness's clock on instead of waiting.
  f.h.advance(ui::kit::kTooltipDelay);
  EXPECT_EQ(f.h.text("ai-connect-chip.tooltip-label"),
            "AI Connect is on for this session. Click to see who is connected or to turn it off.");
  EXPECT_EQ(f.h.find("ai-connect-chip.tooltip-title"), nullptr);
}

TEST(EditorWindowTest, APressOnTheChipMovesNoWindow) {
  EditorFixture f;
  AiConnectOn ai(f);
  const ui::Point at = ui::test::centre(f.h, "ai-connect-chip");
  ui::test::mouse_down(f.h, at);
  // The pointer moves 20 to the right and 6 down with the button held, a drag that could move the
  // window if the press went through to the title bar behind the chip.
  ui::test::mouse_move(f.h, {at.x + 20, at.y + 6});
  ui::test::mouse_up(f.h, {at.x + 20, at.y + 6});
  EXPECT_EQ(f.h.host().operations().system_moves, 0);
}

TEST(EditorWindowTest, FilesDroppedOnTheWindowReachTheEditor) {
  DropOperations operations;
  EditorFixture f{{.operations = &operations}};
  f.open(file_tab(480));
  const ui::Point at = ui::test::centre(f.h, "area");
  // The drag is announced at the same point before the drop, in the order a real drop takes.
  ui::dispatch_file_drag(f.h.window(), f.h.app(), at, true);
  EXPECT_TRUE(ui::dispatch_file_drop(f.h.window(), f.h.app(), at, {"file:///tmp/a.wav", "file:///tmp/b%20c.flac"}));
  f.settle();
  ASSERT_EQ(operations.dropped.size(), 1u);
  // The dropped URIs arrive as plain paths, with "%20" decoded to a space, and both come in one
  // call in the order they were dropped.
  EXPECT_EQ(operations.dropped[0], (std::vector<std::filesystem::path>{"/tmp/a.wav", "/tmp/b c.flac"}));
}

TEST(EditorWindowTest, AnIdleWindowSettlesWithAndWithoutARunningTourOrGuide) {
  EditorFixture f;
  f.open(file_tab(480));
  const ui::test::Idle plain = f.h.run_until_idle();
  EXPECT_TRUE(plain) << plain.message;

  ui::Entity<ui::components::tour::Tour> tour = f.h.app().new_entity<ui::components::tour::Tour>();
  testing::ScriptedGuide guide;
  // The editor gets the tour and the guide before the tour starts, so the window already knows
  // both when the first step is shown.
  f.run([&](Editor& e, EditorContext& cx) {
    e.tour = tour;
    e.guide = &guide;
    cx.notify();
  });
  (void)tour.update(f.h.app(), [&](ui::components::tour::Tour& t, ui::Context<ui::components::tour::Tour>& cx) {
    t.start({{"editor", "The sound", "Here it is."}, {"transport", "Play", "Press play."}}, f.h.window(), cx);
  });
  const ui::test::Idle touring = f.h.run_until_idle();
  EXPECT_TRUE(touring) << touring.message;
  EXPECT_NE(f.h.find("guide"), nullptr);
  // Once idle, settling again must not draw another frame. A tour or guide that kept asking for
  // redraws would raise the count.
  const std::uint64_t frames = f.h.redraw_count();
  f.settle();
  EXPECT_EQ(f.h.redraw_count(), frames);
}

}  // namespace
}  // namespace sound_app::editor
