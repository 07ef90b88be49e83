// app_status, list_clips and list_markers on a session at every limit of the
// session model (tracks, clips, media, markers, effects per rack, name length),
// with every media file missing. Target: each ≤ 5 ms on one core, the bound of
// the main thread. The *Reply forms add writing the reply message, the rest of
// the main thread's share of an answer.
// The level statistics of get_peaks over ten minutes of stereo at 48 kHz, to be
// set against `sox FILE -n stats` on the same audio as a WAV. Target: ratio ≤ 1.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ai_connect/messages.h"
#include "ai_connect/query_tools.h"
#include "ai_connect/tool_jobs.h"
#include "base/json/value.h"
#include "session/effect.h"
#include "session/limits.h"

namespace {

using namespace sound_app;

// Answers the query tools from the tabs it owns. active_index gives 0 whatever open holds, so a
// tab has to be added before that index names one.
struct LargeEditor final : ai::ToolEditor {
  std::vector<document::DocumentTab> open;

  std::span<const document::DocumentTab> tabs() const override { return open; }
  std::optional<std::size_t> active_index() const override { return 0; }
  std::uint64_t play_position() const override { return 48'000; }

  // The queries change nothing.
  std::span<document::DocumentTab> tabs_to_edit() override { return open; }
  void set_selection(std::uint64_t, std::uint64_t) override {}
  void set_play_position(std::uint64_t) override {}
  void document_changed(std::uint32_t) override {}
  void show_notice(std::string, bool) override {}
  void start_processing_job(std::uint32_t, std::vector<dsp::RackStep>, document::ViewState, std::string,
                            ai::ProcessingReply) override {}
  void start_export(audio::ExportPreset, std::optional<session::LoudnessTarget>, ai::PendingReply) override {}
};

// Repeats one letter up to the name limit. With an ASCII letter a character is one byte, so the
// limit holds whether it is counted in characters or bytes.
std::string long_name(char letter) {
  return std::string(session::SessionLimits{}.max_name_chars, letter);
}

// The editor is built on the first call and kept until the program ends, so the benchmarks share
// one instance. Callers fetch it before their timed loop, which keeps the building out of the
// measured time.
const LargeEditor& editor_at_the_limits() {
  static const LargeEditor editor = [] {
    const session::SessionLimits limits;
    session::Session s = session::Session::create(48000);
    // Whole-number division: 1000 clips over 64 tracks would give 15 each, 960 in all. The session
    // reaches max_clips exactly only when max_tracks divides it.
    const std::uint64_t clips_per_track = limits.max_clips / limits.max_tracks;
    std::vector<std::uint64_t> missing;
    for (std::uint64_t m = 0; m < limits.max_media_files; ++m) {
      session::MediaRef media;
      // Media ids run from 1 to max_media_files, and the same ids go into missing, so each media
      // file of the session is listed as absent.
      media.id = m + 1;
      s.media.push_back(media);
      missing.push_back(m + 1);
    }
    for (std::uint64_t t = 0; t < limits.max_tracks; ++t) {
      session::Track track;
      // Track ids count from 1,000,000 and clip ids from 1, so the two runs stay apart while there
      // are fewer than a million clips.
      track.id = 1'000'000 + t;
      track.name = long_name('t');
      for (std::uint64_t e = 0; e < limits.max_effects_per_rack; ++e) {
        track.inserts.push_back({session::Effect::with_defaults(session::EffectKind::Gain), true, {}});
      }
      for (std::uint64_t c = 0; c < clips_per_track; ++c) {
        session::Clip clip;
        // Gives consecutive ids across tracks, starting at 1: with 10 clips per track, clip 3 of
        // track 2 gets 2 * 10 + 3 + 1 = 24.
        clip.id = t * clips_per_track + c + 1;
        clip.name = long_name('c');
        // Keeps the reference within the media ids made above. With 8 files, clip 7 uses media 8
        // and clip 8 wraps round to media 1.
        clip.media = clip.id % limits.max_media_files + 1;
        // Each clip lasts one second at 48 kHz and starts where the one before it ends, so a track
        // has neither gaps nor overlaps.
        clip.start = c * 48'000;
        clip.length = 48'000;
        track.clips.push_back(std::move(clip));
      }
      s.tracks.push_back(std::move(track));
    }
    for (std::uint64_t m = 0; m < limits.max_markers; ++m) {
      // Markers stand 4800 frames apart, a tenth of a second at 48 kHz, and both of their texts
      // are at full length.
      s.markers.push_back(session::Marker{long_name('m'), m * 4800, 0, long_name('n')});
    }
    document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
    LargeEditor made;
    made.open.push_back(document::DocumentTab::new_head(std::move(doc), std::nullopt,
                                                        document::SaveFormat::session(), long_name('s'), {}));
    made.open.back().missing_media = std::move(missing);
    return made;
  }();
  return editor;
}

// The tool gets an empty argument object. name must be one that find_tool knows, since its result
// is dereferenced at once. Each outcome is also destroyed inside the loop, so freeing it counts in
// the time.
void run_tool(benchmark::State& state, std::string_view name) {
  const LargeEditor& editor = editor_at_the_limits();
  const ai::ToolSpec& tool = *ai::find_tool(name);
  const base::json::Value args = base::json::Value::object();
  for (auto _ : state) {
    ai::QueryOutcome outcome = ai::run_query_tool(tool, args, &editor);
    benchmark::DoNotOptimize(outcome);
  }
}

// Runs the query afresh in each pass because the output is moved into the reply. The cost of
// writing alone is therefore this time less that of run_tool for the same name. std::get throws if
// the tool answers with anything other than a finished ToolOutput.
void reply_to_tool(benchmark::State& state, std::string_view name) {
  const LargeEditor& editor = editor_at_the_limits();
  const ai::ToolSpec& tool = *ai::find_tool(name);
  const base::json::Value args = base::json::Value::object();
  for (auto _ : state) {
    auto output = std::get<ai_connect::ToolOutput>(ai::run_query_tool(tool, args, &editor));
    auto text = ai_connect::message_text(ai_connect::ServerMessage(ai_connect::Reply{1, std::move(output)}));
    benchmark::DoNotOptimize(text);
  }
}

void AppStatus(benchmark::State& state) { run_tool(state, "app_status"); }
void ListClips(benchmark::State& state) { run_tool(state, "list_clips"); }
void ListMarkers(benchmark::State& state) { run_tool(state, "list_markers"); }
void AppStatusReply(benchmark::State& state) { reply_to_tool(state, "app_status"); }
void ListClipsReply(benchmark::State& state) { reply_to_tool(state, "list_clips"); }
void ListMarkersReply(benchmark::State& state) { reply_to_tool(state, "list_markers"); }

void LevelStats(benchmark::State& state) {
  // Ten minutes are 28,800,000 frames, or 230,400,000 bytes of float samples over the two
  // channels.
  constexpr std::size_t kFrames = 48'000 * 600;
  dsp::ChannelList channels(2, std::vector<float>(kFrames));
  for (std::size_t i = 0; i < kFrames; ++i) {
    // The remainder runs from 0 to 20000, which maps to -1.0 up to 1.0: frame 0 gives -1.0 and
    // frame 1 gives -0.2081. As 7919 and 20001 share no factor, all 20001 levels occur before the
    // pattern repeats.
    channels[0][i] = static_cast<float>((i * 7919) % 20001) / 10000.0f - 1.0f;
    // The second channel is the first inverted at half level, so the two differ in their peaks.
    channels[1][i] = -channels[0][i] * 0.5f;
  }
  // The channels are moved into a shared constant buffer, so the passes read the same samples and
  // the setup holds them only once.
  const auto samples = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(channels), 48'000});
  for (auto _ : state) {
    ai_connect::ToolReply reply = ai::level_stats_job(samples, 0, kFrames, 400, 48'000);
    benchmark::DoNotOptimize(reply);
  }
}

BENCHMARK(AppStatus)->Unit(benchmark::kMillisecond);
BENCHMARK(ListClips)->Unit(benchmark::kMillisecond);
BENCHMARK(ListMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(AppStatusReply)->Unit(benchmark::kMillisecond);
BENCHMARK(ListClipsReply)->Unit(benchmark::kMillisecond);
BENCHMARK(ListMarkersReply)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelStats)->Unit(benchmark::kMillisecond);

}  // namespace
