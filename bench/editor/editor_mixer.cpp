// The mixer's controls during a drag on a playing 64-track session of 3,200 clips: each tick of
// the master, a track's balance, its room send and its ducking, 16 ms apart as a slider moves,
// is one merged step and (master and balance) a live command, never a rebuilt mix; the budget is
// 1 ms a tick. Also the speech job's 20,000 markers taken as one step (5 ms) and a track copied
// in a session of 512 tracks (reported).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;

// `tracks` tracks of `clips` clips each, one medium listed as missing so that nothing loads.
document::DocumentTab busy_session(std::size_t tracks, std::size_t clips) {
  std::vector<std::vector<session::Clip>> rows(tracks);
  std::uint64_t id = 1000;
  for (auto& row : rows) {
    for (std::size_t c = 0; c < clips; ++c) row.push_back(testing::media_clip(id++, c * 9600, 4800));
  }
  document::DocumentTab tab = testing::session_of_clips(std::move(rows));
  document::Document doc = tab.document();
  std::get<session::Session>(doc.body).next_id = id;
  document::DocumentTab made =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "bench", {});
  made.missing_media = {1};
  return made;
}

// The editor with the session open and a player whose commands the bench drains, playing it.
struct PlayingSession {
  explicit PlayingSession(std::size_t tracks, std::size_t clips) {
    fx.open(busy_session(tracks, clips));
    fx.playback.is_playing = true;
    fx.update([&](Editor& e, EditorContext&) {
      auto tapped = play::testing::tapped_player(48000, e.play_links->clock);
      tap = std::move(tapped.tap);
      e.play.player.emplace(std::move(tapped.player));
      const document::DocumentTab& tab = e.tabs[0];
      e.play.player->source = play::PlaySource{{}, tab.document_revision, tab.id, 48000, false};
      e.prepared_playback = PreparedPlayback{tab.id, tab.document_revision, false};
    });
  }
  long rebuilds() const { return std::ranges::count(fx.playback.log, std::string("prepare")); }

  testing::EditorFixture fx;
  std::unique_ptr<play::testing::CommandTap> tap;
};

enum class Control : std::int64_t { Master, Balance, RoomSend, Ducking };

void BM_MixerDragTick(benchmark::State& state) {
  const auto control = static_cast<Control>(state.range(0));
  PlayingSession playing(64, 50);
  const std::uint64_t track = playing.fx.tab(0).session()->tracks[10].id;
  playing.fx.update([&](Editor& e, EditorContext&) { e.active()->view.selected_track = track; });
  float value = 0.0f;
  for (auto _ : state) {
    playing.fx.h.clock().advance(16ms);
    value = value > 5.0f ? 0.5f : value + 0.01f;
    playing.fx.update([&](Editor& e, EditorContext& cx) {
      switch (control) {
        case Control::Master: e.set_master_volume(-value, cx); break;
        case Control::Balance: e.set_track_pan_live(track, value / 10.0f, cx); break;
        case Control::RoomSend: e.set_room_send(track, -value, cx); break;
        case Control::Ducking: e.set_track_ducking(value, cx); break;
      }
    });
    state.PauseTiming();
    (void)playing.tap->drain();
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(playing.fx.tab(0).history.steps.size());
  state.counters["rebuilds"] = static_cast<double>(playing.rebuilds());
}
BENCHMARK(BM_MixerDragTick)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_SpeechMarkersApplied(benchmark::State& state) {
  testing::EditorFixture fx;
  fx.open(testing::file_tab(48000 * 3600));
  std::vector<session::Marker> markers;
  for (std::uint64_t i = 0; i < 20'000; ++i) markers.push_back({"Phrase " + std::to_string(i), i * 8000, 4000, ""});
  const auto heard = std::make_shared<const std::vector<session::Marker>>(std::move(markers));
  for (auto _ : state) {
    state.PauseTiming();
    fx.update([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
    const document::DocumentTab& tab = fx.tab(0);
    ml::speech::TranscriptionMessage message{
        ml::speech::TranscriptionMarkers{{}, tab.sound_file()->audio, heard, "every phrase"}};
    const std::uint32_t id = tab.id;
    const std::uint64_t revision = tab.document_revision;
    fx.update([&](Editor& e, EditorContext&) {
      e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, id};
    });
    state.ResumeTiming();
    fx.update([&](Editor& e, EditorContext& cx) { e.on_transcription_result(std::move(message), id, revision, cx); });
  }
}
BENCHMARK(BM_SpeechMarkersApplied)->Unit(benchmark::kMicrosecond);

void BM_DuplicateTrack(benchmark::State& state) {
  testing::EditorFixture fx;
  fx.open(busy_session(512, 4));
  const std::uint64_t track = fx.tab(0).session()->tracks[256].id;
  for (auto _ : state) {
    fx.update([&](Editor& e, EditorContext& cx) { e.duplicate_track(track, cx); });
    state.PauseTiming();
    fx.update([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DuplicateTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sound_app::editor
