// A track's volume slider on a playing session: one undo step per drag, the value sent to the
// running mixer, and the playing mix left as it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

struct LiveVolume : ::testing::Test {
  LiveVolume() {
    fx.open(testing::session_tab(2));
    fx.open(testing::session_tab(1, "other.zsound"));
    fx.run([](Editor& e, EditorContext& cx) { e.activate_tab(0, cx); });
    fx.playback.is_playing = true;
  }
  // A player whose commands the test reads, playing the mix of tab `index`.
  void play_tab(std::size_t index, bool recording = false) {
    fx.update([&](Editor& e, EditorContext&) {
      auto tapped = play::testing::tapped_player(48000, e.play_links->clock);
      tap = std::move(tapped.tap);
      e.play.player.emplace(std::move(tapped.player));
      const document::DocumentTab& tab = e.tabs[index];
      e.play.player->source = play::PlaySource{{}, tab.document_revision, tab.id, 48000, false};
      e.prepared_playback = PreparedPlayback{tab.id, tab.document_revision, false};
      if (recording) e.play.take.emplace();
    });
  }
  void set(std::uint64_t track, float volume) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_track_volume_live(track, volume, cx); });
  }
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    for (const engine::EngineCommand& c : tap->drain()) {
      out.push_back(std::to_string(c.kind) + " " + std::to_string(c.value) + " " + std::to_string(c.word1));
    }
    return out;
  }
  long rebuilds() { return std::ranges::count(fx.playback.log, std::string("prepare")); }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& step : fx.tab(0).history.steps) out.push_back(std::string(step.label.text()));
    return out;
  }

  EditorFixture fx;
  std::unique_ptr<play::testing::CommandTap> tap;
};

TEST_F(LiveVolume, ADragIsOneStepHeardAtOnceWithoutRebuildingTheMix) {
  play_tab(0);
  set(1, -3.0f);
  set(1, -4.5f);
  EXPECT_EQ(sent(), (std::vector<std::string>{"10 -3.000000 0", "10 -4.500000 0"}));
  set(2, 2.0f);
  EXPECT_EQ(sent(), std::vector<std::string>{"10 2.000000 1"});
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Volume", "Volume"}));
  EXPECT_EQ(rebuilds(), 0);
  EXPECT_EQ(fx.read().play.player->source->step_id, fx.tab(0).document_revision);
  EXPECT_EQ(fx.read().prepared_playback->document_revision, fx.tab(0).document_revision);
  EXPECT_FLOAT_EQ(fx.tab(0).session()->tracks[0].strip.volume_db, -4.5f);
}

TEST_F(LiveVolume, NothingChangedOrNoSuchTrackSendsNothing) {
  play_tab(0);
  set(1, 0.0f);
  set(77, -6.0f);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
}

TEST_F(LiveVolume, ARecordingOrAnotherTabsMixIsRebuiltInsteadOfSentTo) {
  struct Row {
    std::size_t played_tab;
    bool recording;
  };
  for (const Row& row : {Row{1, false}, Row{0, true}}) {
    fx.playback.log.clear();
    play_tab(row.played_tab, row.recording);
    set(1, -10.0f - static_cast<float>(row.played_tab));
    EXPECT_TRUE(sent().empty()) << row.played_tab;
    EXPECT_EQ(fx.tab(0).session()->tracks[0].strip.volume_db, -10.0f - static_cast<float>(row.played_tab));
    fx.update([](Editor& e, EditorContext&) { e.play.take.reset(); });
  }
  // The mix of this very tab, being recorded into, is rebuilt by the change hook.
  EXPECT_EQ(rebuilds(), 1);
}

}  // namespace
}  // namespace sound_app::editor
