// The real-time engine driven as the player drives it without a device: the
// test thread sends commands and calls render itself.

#include "engine/audio_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/engine_pair.h"
#include "engine/flush_denormals.h"
#include "engine/playback_graph.h"
#include "engine/tests/session_builder.h"
#include "engine/tests/spy_processor.h"

namespace sound_app::engine {
namespace {

using testing::constant;
using testing::SessionBuilder;

// Holds the engine, its handle and the meter ring on one thread. Commands sent through the handle
// wait until a render call takes them, so a test sends, renders and then reads the status. Many
// frame counts below rely on the defaults of 48 kHz and 1024-frame blocks.
struct Rig {
  explicit Rig(std::uint32_t rate = 48000, std::uint64_t block = 1024)
      : pair(create_engine(rate, block)) {}

  void send(EngineCommand command, bool returns = false) {
    ASSERT_TRUE(pair.handle->send(command, returns).has_value());
  }
  void send_word(CommandKind kind, std::uint64_t word1) {
    EngineCommand command = EngineCommand::of(kind);
    command.word1 = word1;
    send(command);
  }
  // Serves SetLoop and SetPunch alike: word2 and word3 carry the start and the end, and `on`
  // changes only the flag, so a span can be sent switched off.
  void send_span(CommandKind kind, std::uint64_t start, std::uint64_t end, bool on = true) {
    EngineCommand command = EngineCommand::of(kind);
    command.flag = on ? 1 : 0;
    command.word1 = 1;
    command.word2 = start;
    command.word3 = end;
    send(command);
  }
  // Installs a graph and keeps a view of it for the test to look into.
  MixGraph* install(MixGraph graph) {
    auto wrapped = playback_graph(std::move(graph));
    // The pointer is taken before ownership moves on. It must not be used once the graph has been
    // replaced and collected.
    MixGraph* view = wrapped->mix_graph();
    EXPECT_TRUE(pair.handle->install_graph(std::move(wrapped)).has_value());
    return view;
  }
  // One render call of `frames` frames of `channels` channels.
  std::vector<float> render(std::size_t frames, std::size_t channels = 2) {
    // The buffer starts as zeros. A test that must tell untouched samples from silence brings its
    // own, as FillsEveryDeviceChannelLayout does with 9.
    std::vector<float> out(frames * channels, 0.0f);
    pair.engine->render(out.data(), out.size(), channels);
    return out;
  }
  const EngineStatus& status() const { return *pair.handle->status(); }
  // Counts samples, not frames: each stereo frame that is metered adds 2.
  std::size_t output_samples_waiting() { return pair.meter.ring.waiting(); }

  EnginePair pair;
};

// A stereo session whose only clip plays `value` on both sides from frame 0.
MixGraph constant_graph(float value, std::uint64_t frames = 400000) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(frames, value)}, 48000);
  builder.add_track(1);
  // With this pan law a centred track passes the value at full level, which the locate test counts
  // on when it expects 0.5 times the window.
  builder.track(0).strip.pan_law = session::PanLaw::Balance;
  builder.add_clip(0, media, 0, frames);
  return builder.compile();
}

TEST(AudioEngine, HoldsTheBlockAndDerivesThePreviewAndRingFromTheRate) {
  struct Row {
    std::uint32_t rate;
    std::uint64_t block;
    std::uint64_t max_block;
    std::uint64_t preview;
    std::size_t ring;
  };
  // Blocks are held to 16..8192 frames. The preview is 70 ms, so 48000 gives 3360 and 500 gives
  // 35. The ring holds one second of stereo, 2 x 48000 = 96000 samples, but the 500 Hz row expects
  // 2000 where doubling alone would give 1000.
  const Row rows[] = {
      {48000, 4, 16, 3360, 96000},
      {48000, 100000, 8192, 3360, 96000},
      {500, 1024, 1024, 35, 2000},
      {44100, 512, 512, 3087, 88200},
  };
  for (const Row& row : rows) {
    Rig rig(row.rate, row.block);
    EXPECT_EQ(rig.pair.engine->max_block(), row.max_block) << row.rate << " " << row.block;
    EXPECT_EQ(rig.pair.engine->preview_length(), row.preview) << row.rate;
    EXPECT_EQ(rig.pair.meter.ring.ring()->capacity(), row.ring) << row.rate;
    EXPECT_EQ(rig.pair.handle->sample_rate(), row.rate);
    EXPECT_TRUE(rig.pair.meter.loudness.has_value());
  }
}

TEST(AudioEngine, PublishesPositionPlayingAndRenderCount) {
  Rig rig;
  rig.send(EngineCommand::of(CommandKind::Play));
  // 3000 frames run as 1024 + 1024 + 952, yet render_count rises by one, since it counts calls and
  // not blocks.
  rig.render(3000);  // three blocks in one call
  EXPECT_EQ(rig.status().position.load(), 3000u);
  EXPECT_EQ(rig.status().playing.load(), 1);
  EXPECT_EQ(rig.status().render_count.load(), 1u);
  rig.send(EngineCommand::of(CommandKind::Stop));
  // A stopped render still counts as a call, but it neither moves the position nor feeds the meter
  // ring, which stays at 3000 x 2 samples.
  rig.render(10);
  EXPECT_EQ(rig.status().position.load(), 3000u);
  EXPECT_EQ(rig.status().playing.load(), 0);
  EXPECT_EQ(rig.status().render_count.load(), 2u);
  EXPECT_EQ(rig.output_samples_waiting(), 6000u);  // only what played
}

// The unknown command is used up by the first render, which then leaves Play in the queue. Play
// takes effect on the second render, so only that call's 100 frames move the position.
TEST(AudioEngine, AnUnknownKindIsTakenAndEndsTheDrain) {
  Rig rig;
  EngineCommand unknown;
  unknown.kind = kFirstUnknownCommandKind;
  rig.send(unknown);
  rig.send(EngineCommand::of(CommandKind::Play));
  rig.render(100);
  EXPECT_EQ(rig.status().playing.load(), 0);
  rig.render(100);
  EXPECT_EQ(rig.status().playing.load(), 1);
  EXPECT_EQ(rig.status().position.load(), 100u);
}

TEST(AudioEngine, FillsEveryDeviceChannelLayout) {
  // The monitor puts known levels on each side, heard after the meter.
  Rig rig;
  auto [writer, reader] = make_sample_ring(4096);
  ASSERT_TRUE(rig.pair.handle->set_input_monitor(MonitorSource{reader.ring(), reader.cursor()}, 1.0f)
                  .has_value());
  struct Row {
    std::size_t channels;
    std::size_t len;
    std::vector<float> frame;
  };
  // One device channel gets the mean of both sides, (0.2 + 0.6) / 2 = 0.4. With six channels, the
  // first two carry the sides and the rest are silent.
  const Row rows[] = {
      {1, 4, {0.4f}},
      {2, 9, {0.2f, 0.6f}},  // a sample past the last whole frame stays untouched
      {6, 24, {0.2f, 0.6f, 0, 0, 0, 0}},
      {0, 4, {0.4f}},  // no channels count as one
  };
  for (const Row& row : rows) {
    const std::size_t frames = row.len / std::max<std::size_t>(row.channels, 1);
    std::vector<float> input;
    for (std::size_t i = 0; i < frames; ++i) input.insert(input.end(), {0.2f, 0.6f});
    // Exactly as many stereo frames are written as the render takes, so no row leaves input behind
    // for the next.
    ASSERT_TRUE(writer.write(input));
    // 9 is a level the engine does not produce here, so a sample that still holds it was not
    // written.
    std::vector<float> out(row.len, 9.0f);
    rig.pair.engine->render(out.data(), out.size(), row.channels);
    for (std::size_t i = 0; i < frames * row.frame.size(); ++i) {
      EXPECT_FLOAT_EQ(out[i], row.frame[i % row.frame.size()]) << row.channels << " " << i;
    }
    // Only the row of 9 samples gets here: 4 stereo frames fill 8, and index 8 must keep its 9.
    for (std::size_t i = frames * row.frame.size(); i < row.len; ++i) {
      EXPECT_EQ(out[i], 9.0f) << row.channels << " " << i;
    }
  }
}

TEST(AudioEngine, HearsOnlyTheNewestThreeOfTenWaitingMonitorBlocks) {
  Rig rig;
  // Room for exactly ten stereo blocks of 1024 frames, so the writes below fill the ring to the
  // brim.
  auto [writer, reader] = make_sample_ring(2 * 1024 * 10);
  ASSERT_TRUE(rig.pair.handle->set_input_monitor(MonitorSource{reader.ring(), reader.cursor()}, 0.5f)
                  .has_value());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int block = 1; block <= 10; ++block) {
    std::vector<float> samples(2 * 1024, 0.01f * static_cast<float>(block));
    // Index 1 is the right side of frame 0, so only that one sample should turn silent; the checks
    // on first[1][0] and first[1][1] tell the two apart.
    samples[1] = nan;  // skipped, not heard
    ASSERT_TRUE(writer.write(samples));
  }
  rig.render(0);  // applies the command
  // Blocks 1 to 7 are skipped as too old and block 8 is played: 0.08 x 0.5 = 0.04. Seven skipped
  // and one played make eight blocks of free space.
  const auto first = rig.pair.engine->render_block(1024);
  EXPECT_FLOAT_EQ(first[0][0], 0.04f);  // the 8th block at gain 0.5
  EXPECT_EQ(first[1][0], 0.0f);
  EXPECT_FLOAT_EQ(first[1][1], 0.04f);
  EXPECT_EQ(writer.free_space(), 2u * 1024 * 8);  // two blocks still wait
  const auto second = rig.pair.engine->render_block(1024);
  // The next block follows without another skip: block 9 gives 0.09 x 0.5 = 0.045.
  EXPECT_FLOAT_EQ(second[0][5], 0.045f);
  EXPECT_EQ(rig.output_samples_waiting(), 0u);  // not playing, nothing metered
}

TEST(AudioEngine, MonitorGainIsClampedAndNonFiniteGivesSilence) {
  // Each row is the gain sent and the gain expected, with 0 to 4 as the range. Infinity gives
  // silence, not the upper limit of 4, because non-finite values are sorted out before the range
  // applies.
  const float rows[][2] = {{9.0f, 4.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 0.0f},
                           {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {2.5f, 2.5f}};
  for (const auto& row : rows) {
    Rig rig;
    auto [writer, reader] = make_sample_ring(64);
    ASSERT_TRUE(rig.pair.handle->set_input_monitor(MonitorSource{reader.ring(), reader.cursor()},
                                                   row[0]).has_value());
    // 32 samples are the 16 stereo frames that the block below takes.
    ASSERT_TRUE(writer.write(std::vector<float>(32, 0.1f)));
    rig.render(0);
    EXPECT_FLOAT_EQ(rig.pair.engine->render_block(16)[0][3], 0.1f * row[1]) << row[0];
  }
}

// The count-in at 120 bpm, 4/4, 192 000 frames at 48 kHz: eight clicks 24 000
// frames apart, the first of each bar at 1760 Hz, and the transport still.
TEST(AudioEngine, CountInClicksOnItsOwnTimelineAndHoldsTheTransport) {
  Rig rig;
  rig.send(count_in_command(120.0f, 1.0f, 4, 192000));
  rig.send(EngineCommand::of(CommandKind::Play));
  std::vector<float> left;
  // 192000 / 1024 is 187 whole calls with 512 frames over, so the 188th call crosses from the
  // count-in to the transport. Play was sent at the start, but the position must stay at 0 until
  // then.
  for (int call = 0; call < 192000 / 1024 + 1; ++call) {
    const auto out = rig.render(1024);
    for (std::size_t i = 0; i < 1024 && left.size() < 192000; ++i) left.push_back(out[2 * i]);
    if (left.size() < 192000) {
      EXPECT_EQ(rig.status().position.load(), 0u) << call;
      EXPECT_EQ(rig.status().count_in_active.load(), 1) << call;
    }
  }
  ASSERT_EQ(left.size(), 192000u);
  // The last call ran 512 frames of count-in and 512 of transport.
  EXPECT_EQ(rig.status().position.load(), 512u);
  EXPECT_EQ(rig.status().count_in_active.load(), 0);

  std::vector<std::size_t> onsets;
  for (std::size_t i = 0; i < left.size(); ++i) {
    // A click is a sine that starts at zero, so its first audible sample comes one frame after the
    // onset, hence i - 1. The gap of 2000 frames is longer than a click's 1440, which keeps zero
    // crossings inside a click from counting as new onsets, and far shorter than the 24000 between
    // beats.
    if (left[i] != 0.0f && (onsets.empty() || i > onsets.back() + 2000)) onsets.push_back(i - 1);
  }
  const std::vector<std::size_t> beats = {0, 24000, 48000, 72000, 96000, 120000, 144000, 168000};
  ASSERT_EQ(onsets, beats);
  for (std::size_t beat = 0; beat < beats.size(); ++beat) {
    int crossings = 0;  // over the click's 30 ms
    for (std::size_t i = beats[beat] + 1; i < beats[beat] + 1440; ++i) {
      crossings += (left[i - 1] < 0.0f) != (left[i] < 0.0f) ? 1 : 0;
    }
    // A sine crosses zero twice per cycle. 1760 Hz over 30 ms gives about 105 crossings, or 1750
    // Hz by this sum. One crossing is worth about 17 Hz, so the tolerance of 40 allows for two and
    // still keeps 1320 and 1760 apart.
    const double hz = crossings / 2.0 / 0.03;
    EXPECT_NEAR(hz, beat % 4 == 0 ? 1760.0 : 1320.0, 40.0) << beat;
  }
  // Clicks are heard, never metered.
  std::vector<float> metered(rig.output_samples_waiting());
  ASSERT_TRUE(rig.pair.meter.ring.read(metered));
  // Compared at its own length, so the check is about silence and not about how many samples were
  // metered.
  EXPECT_EQ(metered, std::vector<float>(metered.size(), 0.0f));
}

TEST(AudioEngine, ClickSettingsAreHeldToTheirRanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float tempo, volume;
    std::uint8_t beats;
    float want_tempo, want_volume;
    std::uint8_t want_beats;
  };
  // Tempo is held to 20..300, volume to 0..1 and beats to 1..16. NaN has no nearest limit: it
  // gives a tempo of 120 and a volume of 0. The last row sits on the lower limits, which must pass
  // unchanged.
  const Row rows[] = {
      {120, 0.5f, 4, 120, 0.5f, 4}, {5, 2, 0, 20, 1, 1},   {900, -1, 40, 300, 0, 16},
      {nan, nan, 16, 120, 0, 16},    {20, 0, 1, 20, 0, 1},
  };
  for (const Row& row : rows) {
    const ClickSettings got = clamped_clicks(row.tempo, row.volume, row.beats);
    EXPECT_EQ(got.tempo, row.want_tempo) << row.tempo;
    EXPECT_EQ(got.volume, row.want_volume) << row.volume;
    EXPECT_EQ(got.beats_per_bar, row.want_beats) << int(row.beats);
  }
}

TEST(AudioEngine, MetronomeFollowsTheTransportAndSwitchesOff) {
  Rig rig;
  rig.send(metronome_command(true, 120.0f, 1.0f, 4));
  // At 120 bpm and 48 kHz a beat is 24000 frames. Starting 10 frames before the second beat puts
  // both silence and click into one render of 100 frames.
  rig.send_word(CommandKind::Seek, 23990);
  rig.send(EngineCommand::of(CommandKind::Play));
  auto out = rig.render(100);
  EXPECT_EQ(out[2 * 5], 0.0f);         // frame 23995: between beats
  EXPECT_NE(out[2 * 20], 0.0f);        // frame 24010: the second beat's click
  EXPECT_EQ(out[2 * 20], out[2 * 20 + 1]);
  rig.send(metronome_command(false, 120.0f, 1.0f, 4));
  // Goes back over the same frames, so the silence that follows comes from the switch and not from
  // the place.
  rig.send_word(CommandKind::Seek, 23990);
  out = rig.render(100);
  EXPECT_EQ(out, std::vector<float>(200, 0.0f));
}

// A rig that is ready to record: the target is set and Record is on, but nothing is captured until
// the transport plays. The rig keeps its own share of the target, so a test can read the flags the
// engine sets. The tests look at those and at take_start, not at the samples.
struct CaptureRig : Rig {
  CaptureRig() {
    EXPECT_TRUE(pair.handle->set_capture_target(target).has_value());
    EngineCommand record = EngineCommand::of(CommandKind::Record);
    record.flag = 1;
    send(record);
  }
  // Both commands are taken by the same render, in this order, so the first frame played is
  // `position`.
  void play_from(std::uint64_t position) {
    send_word(CommandKind::Seek, position);
    send(EngineCommand::of(CommandKind::Play));
  }
  bool active() const { return target->active.load() != 0; }
  std::shared_ptr<CaptureRing> target = std::make_shared<CaptureRing>(1024);
};

TEST(AudioEngine, PunchesInAtTheWindowStartAndOutAtItsEnd) {
  CaptureRig rig;
  rig.send_span(CommandKind::SetPunch, 100000, 200000);
  rig.play_from(99000);
  rig.render(1024);  // 99 000..100 024
  EXPECT_TRUE(rig.active());
  EXPECT_EQ(rig.target->started.load(), 1);
  // The start is the exact punch frame inside the block, not 99000 where the block began.
  EXPECT_EQ(rig.target->take_start.load(), 100000u);
  EXPECT_EQ(rig.status().recording.load(), 1);

  // Stops one render short of the end: the position runs from 100024 in steps of 1024 up to
  // 199352, and the next block would pass 200000.
  while (rig.status().position.load() + 1024 < 200000) {
    rig.render(1024);
    ASSERT_TRUE(rig.active()) << rig.status().position.load();
  }
  rig.render(1024);  // the block that reaches 200 000
  EXPECT_FALSE(rig.active());
  EXPECT_EQ(rig.status().recording.load(), 0);

  // Once off, the target stays off: a seek back into the window captures nothing.
  rig.send_word(CommandKind::Seek, 150000);
  rig.render(1024);
  EXPECT_FALSE(rig.active());
  EXPECT_EQ(rig.target->take_start.load(), 100000u);
}

TEST(AudioEngine, WithoutAPunchSpanCaptureStartsWhereThePlayStarts) {
  CaptureRig rig;
  rig.play_from(5000);
  rig.render(64);
  EXPECT_TRUE(rig.active());
  EXPECT_EQ(rig.target->take_start.load(), 5000u);
  // A loop wrap keeps the first start.
  rig.send_span(CommandKind::SetLoop, 0, 6000);
  // From 5064 the render plays 936 frames up to 6000 and the other 1112 from frame 0, so the
  // capture runs across the wrap.
  rig.render(2048);
  EXPECT_TRUE(rig.active());
  EXPECT_EQ(rig.target->take_start.load(), 5000u);
}

// Three ways to end a capture while the transport plays: a Record command with its low bit clear,
// Stop, and taking the target away. The row with flag 3 is the counter-check, as its low bit is
// set and capturing must go on.
TEST(AudioEngine, RecordingOffStopAndTargetSwapsDeactivate) {
  struct Row {
    const char* name;
    EngineCommand command;
    bool active_after;
  };
  EngineCommand off = EngineCommand::of(CommandKind::Record);
  off.flag = 2;  // the low bit is what counts
  EngineCommand on_again = EngineCommand::of(CommandKind::Record);
  on_again.flag = 3;
  const Row rows[] = {
      {"record flag 2", off, false},
      {"record flag 3", on_again, true},
      {"stop", EngineCommand::of(CommandKind::Stop), false},
  };
  for (const Row& row : rows) {
    // A new rig per row, because a target that has been switched off by one command would spoil
    // the next.
    CaptureRig rig;
    rig.play_from(0);
    rig.render(64);
    ASSERT_TRUE(rig.active()) << row.name;
    rig.send(row.command);
    rig.render(64);
    EXPECT_EQ(rig.active(), row.active_after) << row.name;
    EXPECT_EQ(rig.status().recording.load(), row.active_after ? 1 : 0) << row.name;
  }
  CaptureRig rig;
  rig.play_from(0);
  rig.render(64);
  const std::shared_ptr<CaptureRing> old = rig.target;
  // The engine must clear `active` on the target it gives up, since whoever holds the old one has
  // no other sign here that capturing has ended.
  ASSERT_TRUE(rig.pair.handle->set_capture_target(nullptr).has_value());
  rig.render(64);
  EXPECT_FALSE(old->active.load());
  rig.pair.handle->collect_returned();
  // With the rig's own share gone, `old` must be the last owner.
  rig.target = nullptr;
  EXPECT_EQ(old.use_count(), 1);  // the engine's share came back and was freed here
}

TEST(AudioEngine, LoopsOnlyOverAProperSpanThatIsSwitchedOn) {
  struct Row {
    std::uint64_t start, end;
    bool on;
    std::uint64_t from;
    std::uint64_t after_2000;
  };
  // The first row plays 1500 frames, wraps to 1000 and plays the other 500, so the position rests
  // at 1500, the loop end itself. The last row jumps from 900 to 100, runs six rounds of 300
  // frames and has 200 left, which gives 300.
  const Row rows[] = {
      {1000, 1500, true, 0, 1000 + (2000 - 1500)},  // wraps once at 1500
      {1500, 1500, true, 0, 2000},                   // start not below end: no loop
      {1000, 1500, false, 0, 2000},                  // span without the switch
      {100, 400, true, 900, 100 + 2000 % 300},       // past the end: jumps first
  };
  for (const Row& row : rows) {
    Rig rig;
    rig.send_span(CommandKind::SetLoop, row.start, row.end, row.on);
    rig.send_word(CommandKind::Seek, row.from);
    rig.send(EngineCommand::of(CommandKind::Play));
    rig.render(2000);
    EXPECT_EQ(rig.status().position.load(), row.after_2000) << row.start << " " << row.on;
  }
}

TEST(AudioEngine, LocatePreviewsWhileStoppedOnly) {
  Rig rig;
  rig.install(constant_graph(0.5f));
  rig.send_word(CommandKind::Locate, 2000);
  // 4096 frames are four blocks, so the 3360-frame preview has to carry on across block borders
  // and end inside the last one.
  const auto preview = rig.render(4096);
  EXPECT_EQ(rig.status().position.load(), 2000u);  // the transport stays put
  const std::uint64_t length = rig.pair.engine->preview_length();
  // The preview is shaped by half a sine: nearly silent at both ends and at its full 0.5 in the
  // middle. A quarter of the way in it is 0.5 x 0.707 = 0.354.
  for (const std::uint64_t i : {std::uint64_t{1}, length / 4, length / 2, length - 1}) {
    const float window = std::sin(std::numbers::pi_v<float> * static_cast<float>(i) /
                                  static_cast<float>(length));
    EXPECT_NEAR(preview[2 * i], 0.5f * window, 1e-5f) << i;
  }
  EXPECT_EQ(preview[2 * length], 0.0f);  // 70 ms, then silence
  EXPECT_EQ(rig.output_samples_waiting(), 0u);

  // While playing, Locate changes nothing; Seek while stopped gives no preview.
  rig.send(EngineCommand::of(CommandKind::Play));
  // The 100 frames continue from 2000 to 2100, which shows that 90000 was not taken up.
  rig.send_word(CommandKind::Locate, 90000);
  rig.render(100);
  EXPECT_EQ(rig.status().position.load(), 2100u);
  rig.send(EngineCommand::of(CommandKind::Stop));
  // Seek moves the stopped transport just as Locate does, but the output must stay silent.
  rig.send_word(CommandKind::Seek, 7000);
  const auto after_seek = rig.render(100);
  EXPECT_EQ(rig.status().position.load(), 7000u);
  EXPECT_EQ(after_seek, std::vector<float>(200, 0.0f));
  // Play cancels a preview that is still running.
  rig.send_word(CommandKind::Locate, 3000);
  rig.render(10);
  // Play and Stop reach the engine in the same render. The transport ends up stopped, and the
  // preview, only 10 frames in, must not resume.
  rig.send(EngineCommand::of(CommandKind::Play));
  rig.send(EngineCommand::of(CommandKind::Stop));
  EXPECT_EQ(rig.render(10), std::vector<float>(20, 0.0f));
}

TEST(AudioEngine, MixerCommandsChangeTheInstalledGraphWithinTheirRanges) {
  Rig rig;
  // Before any graph they have nothing to change and are simply taken.
  EngineCommand early = EngineCommand::of(CommandKind::TrackVolume);
  early.value = -6.0f;
  rig.send(early);
  rig.render(16);

  SessionBuilder builder;
  builder.add_track(1);
  builder.add_track(1);
  builder.track(1).inserts = {{session::Effect::with_defaults(session::EffectKind::Invert), true, {}}};
  // The graph can be looked into and changed through this view between renders, because the test
  // thread is also the one that renders.
  MixGraph* graph = rig.install(builder.compile());
  testing::SpyLog spy;
  // Replaces the insert's processor with one that logs its parameter changes, so the test can see
  // what reaches it.
  graph->tracks[1].inserts[0].processor = std::make_unique<testing::SpyProcessor>(spy);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto command = [](CommandKind kind, std::uint64_t track, float value, std::uint8_t flag = 0) {
    EngineCommand c = EngineCommand::of(kind);
    c.word1 = track;
    c.value = value;
    c.flag = flag;
    return c;
  };
  // Volume is held to -144..24 dB and pan to -1..1, and a NaN pan becomes 0, the centre. Only
  // tracks 0 and 1 exist, so the command for track 2 must pass without effect.
  rig.send(command(CommandKind::TrackVolume, 0, 40.0f));
  rig.send(command(CommandKind::TrackVolume, 1, -200.0f));
  rig.send(command(CommandKind::TrackVolume, 2, -3.0f));  // no such track
  rig.send(command(CommandKind::TrackPan, 0, -7.0f));
  rig.send(command(CommandKind::TrackPan, 1, nan));
  rig.send(command(CommandKind::TrackMute, 1, 0.0f, 1));
  rig.send(command(CommandKind::MasterVolume, 0, -9.5f));
  EngineCommand param = command(CommandKind::EffectParam, 1, 0.25f);
  // word1 picks the track, word2 the insert and word3 the parameter. Of the two sends only the one
  // for insert 0 may reach the spy, as parameter 3 with 0.25.
  param.word2 = 0;
  param.word3 = 3;
  rig.send(param);
  param.word2 = 1;  // no such insert
  rig.send(param);
  rig.render(16);
  EXPECT_EQ(graph->tracks[0].strip.volume_db, 24.0f);
  EXPECT_EQ(graph->tracks[1].strip.volume_db, -144.0f);
  EXPECT_EQ(graph->tracks[0].strip.pan, -1.0f);
  EXPECT_EQ(graph->tracks[1].strip.pan, 0.0f);
  EXPECT_TRUE(graph->tracks[1].strip.mute);
  EXPECT_EQ(graph->master.volume_db, -9.5f);
  ASSERT_EQ(spy.params.size(), 1u);
  EXPECT_EQ(spy.params[0], (std::pair<std::uint32_t, float>{3, 0.25f}));

  // A solo past the last track still recomputes whether any track is soloed.
  graph->tracks[0].strip.solo = true;
  rig.send(command(CommandKind::TrackSolo, 99, 0.0f, 1));
  rig.render(16);
  EXPECT_TRUE(graph->any_solo);
  // Clears the only solo left, so the same recount must now come out false.
  rig.send(command(CommandKind::TrackSolo, 0, 0.0f, 0));
  rig.render(16);
  EXPECT_FALSE(graph->any_solo);
}

TEST(AudioEngine, AFullOutputSampleRingCountsTheBlockAndStillPlays) {
  Rig rig(1000, 512);  // a ring of 2000 samples: one block of 512 frames fits
  rig.send(EngineCommand::of(CommandKind::Play));
  rig.render(512);
  EXPECT_EQ(rig.status().dropped_frames.load(), 0u);
  // The ring already holds 1024 samples, and another 1024 would make 2048, more than its 2000. The
  // block is left out whole and counted in frames, 512, not in samples.
  rig.render(512);
  EXPECT_EQ(rig.status().dropped_frames.load(), 512u);
  EXPECT_EQ(rig.output_samples_waiting(), 1024u);
  std::vector<float> taken(1024);
  ASSERT_TRUE(rig.pair.meter.ring.read(taken));
  // Reading made room again, so the third block is metered and the count stays at 512. The
  // position has moved on by all three blocks, 3 x 512 = 1536.
  rig.render(512);
  EXPECT_EQ(rig.status().dropped_frames.load(), 512u);
  EXPECT_EQ(rig.status().position.load(), 1536u);
}

TEST(AudioEngine, RendersWithDenormalsFlushedAndGivesTheCallerItsModeBack) {
  // The caller's mode must be off to begin with; otherwise the check after the render could not
  // tell a restored mode from one left on.
  ASSERT_FALSE(flushes_denormals());
  Rig rig;
  std::vector<bool> modes;
  SessionBuilder builder;
  builder.add_track(1);
  builder.track(0).inserts = {{session::Effect::with_defaults(session::EffectKind::Invert), true, {}}};
  MixGraph* graph = rig.install(builder.compile());
  // This processor notes the floating-point mode it runs under and puts out NaN, so one render
  // tests both the mode and the filtering of bad samples.
  graph->tracks[0].inserts[0].processor =
      std::make_unique<testing::ModeSpy>(std::numeric_limits<float>::quiet_NaN(), modes);
  rig.send(EngineCommand::of(CommandKind::Play));
  const auto out = rig.render(256);
  // Without this check, a processor that was not called at all would pass the count below as 0 of
  // 0.
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(std::count(modes.begin(), modes.end(), true), static_cast<long>(modes.size()));
  EXPECT_FALSE(flushes_denormals());
  // The insert's NaN reaches neither the device nor the meter.
  EXPECT_EQ(out, std::vector<float>(512, 0.0f));
  // 256 frames were played, so 512 samples must have reached the meter ring.
  std::vector<float> metered(512);
  ASSERT_TRUE(rig.pair.meter.ring.read(metered));
  EXPECT_EQ(metered, std::vector<float>(512, 0.0f));
}

TEST(AudioEngine, ReplacedGraphsComeBackToTheHandle) {
  Rig rig;
  // A weak pointer to the first graph's meters shows when that graph is gone without keeping
  // anything of it alive.
  std::weak_ptr<StripMeters> first_meters;
  {
    MixGraph* first = rig.install(constant_graph(0.1f, 100));
    first_meters = first->meters;
  }
  // Puts the first graph into use, so that the second one replaces it in the next render.
  rig.render(16);
  rig.install(constant_graph(0.2f, 100));
  rig.render(16);
  // The replaced graph is not freed during the render: it waits with the handle as one pending
  // object until collect_returned() lets it go.
  EXPECT_EQ(rig.pair.handle->pending(), 1u);
  rig.pair.handle->collect_returned();
  EXPECT_EQ(rig.pair.handle->pending(), 0u);
  EXPECT_TRUE(first_meters.expired());
  EXPECT_EQ(rig.pair.handle->meters().use_count(), 2);  // the handle's and the graph's
}

}  // namespace
}  // namespace sound_app::engine
