/*
 * Exercises a player from the outside: how it converts positions, which commands it sends, and how
 * far its own engine moves when pumped. The transport and punch cases build a player with a tap on
 * its command stream, act on it, then drain the tap and read the commands in sending order.
 * Installing a graph brings in a source whose sample rate drives the position conversions, so a
 * drain after the install clears the stream before the part under test. The manual clock stands
 * still until a test advances it, which makes the pumped frame counts exact.
 */
#include "engine/play/player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/engine_pair.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor::play {
namespace {

using engine::CommandKind;
using engine::EngineCommand;
using namespace std::chrono_literals;

// Reduces commands to their kinds so a test can compare the order alone; payload words are checked
// separately where they matter.
std::vector<CommandKind> kinds(const std::vector<EngineCommand>& commands) {
  std::vector<CommandKind> out;
  for (const EngineCommand& command : commands) out.push_back(command.command_kind());
  return out;
}

// The rate is the one field the conversions here depend on, so the other fields stay fixed.
PlaySource source_at(std::uint32_t rate) { return PlaySource{.strips = {}, .step_id = 0, .tab_id = 1, .sample_rate = rate, .preview = false}; }

TEST(PlayerPositions, ConvertAtTheSourceRateOrNotAtAll) {
  base::testing::ManualClock clock;
  auto [tap, player, status] = testing::tapped_player(48000, clock);
  // With no graph installed there is no source rate to convert from, and positions pass through
  // unchanged in both directions.
  EXPECT_EQ(player.to_engine(44100), 44100u);
  EXPECT_EQ(player.to_document(48000), 48000u);

  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), source_at(44100)));
  // The ratio is 48000/44100, so one second of document frames becomes one second of engine
  // frames, and back again.
  EXPECT_EQ(player.to_engine(44100), 48000u);
  EXPECT_EQ(player.to_document(48000), 44100u);
  // The product needs more than 64 bits.
  EXPECT_EQ(player.to_engine(std::uint64_t{1} << 62), 5019522196927769147u);

  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), source_at(0)));
  // A source rate of zero counts as 1, which avoids a division by zero: 3 * 48000 / 1 = 144000.
  EXPECT_EQ(player.to_engine(3), 144000u);
  EXPECT_EQ(player.to_document(144000), 3u);
}

// The length is beats * bars * 60 / tempo * rate, computed after the limits are applied. At 120 a
// beat lasts 24000 frames, so 4 beats over 2 bars give 192000. A tempo that is not a number gives
// the same length as 120, while zero bars give no count-in at all.
TEST(PlayerCountIn, LengthFollowsTheClampedSettings) {
  struct Row {
    float tempo;
    std::uint8_t beats;
    std::uint32_t bars;
    std::uint64_t frames;
  };
  const Row rows[] = {
      {120.0f, 4, 2, 192000},
      {std::nanf(""), 4, 2, 192000},
      {400.0f, 4, 2, 76800},  // held at 300
      {10.0f, 4, 1, 576000},  // held at 20
      {120.0f, 0, 2, 48000},  // one beat a bar
      {120.0f, 40, 1, 384000},  // at most 16 beats
      {120.0f, 4, 12, 768000},  // at most 8 bars
      {120.0f, 4, 0, 0},
      {140.0f, 3, 1, 61714},  // 61714.28... rounds down
      {128.0f, 1, 1, 22500},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(count_in_length({row.tempo, 0.5f, row.beats}, row.bars, 48000), row.frames)
        << row.tempo << " " << int{row.beats} << " " << row.bars;
  }
  // To the nearest frame, halves away from zero.
  EXPECT_EQ(count_in_length({160.0f, 1.0f, 1}, 1, 3), 1u);  // 1.125
  EXPECT_EQ(count_in_length({240.0f, 1.0f, 2}, 1, 3), 2u);  // 1.5
  // Rounding is applied to the total and not to each beat. One beat here is 0.75 frames, so
  // rounding per beat would give 3 instead of 2.
  EXPECT_EQ(count_in_length({240.0f, 1.0f, 3}, 1, 3), 2u);  // 2.25
}

TEST(PlayerTransport, SendsLoopSeekCountInAndPlayInOrder) {
  base::testing::ManualClock clock;
  auto [tap, player, status] = testing::tapped_player(48000, clock);
  // The tempo lies above the limit on purpose. The command checked below still carries 400, but
  // its length of 76800 frames is worked out at 300: 8 beats of 9600 frames.
  player.armed_count_in = ArmedCountIn{{400.0f, 0.5f, 4}, 2};
  ASSERT_TRUE(player.start_transport(48000, FrameSpan{48000, 144000}));

  const auto sent = tap->drain();
  // The loop and the position must be in place before the count-in, and Play comes last so that
  // nothing starts from an old position. ASSERT is needed because the indexing below relies on
  // four entries.
  ASSERT_EQ(kinds(sent), (std::vector{CommandKind::SetLoop, CommandKind::Seek, CommandKind::CountIn,
                                      CommandKind::Play}));
  EXPECT_EQ(sent[0].flag, 1);
  EXPECT_EQ(sent[0].word1, 1u);
  EXPECT_EQ(sent[0].word2, 48000u);
  EXPECT_EQ(sent[0].word3, 144000u);
  EXPECT_EQ(sent[1].word1, 48000u);
  EXPECT_EQ(sent[2], engine::count_in_command(400.0f, 0.5f, 4, 76800));
  // An armed count-in is used up by one start, which is why the second start below sends none.
  EXPECT_FALSE(player.armed_count_in);
  EXPECT_EQ(player.start_position, 48000u);

  // A start without a loop switches the loop off and sends no count-in.
  ASSERT_TRUE(player.start_transport(7, std::nullopt));
  const auto again = tap->drain();
  ASSERT_EQ(kinds(again), (std::vector{CommandKind::SetLoop, CommandKind::Seek, CommandKind::Play}));
  EXPECT_EQ(again[0].flag, 0);
  EXPECT_EQ(again[0].word1, 0u);
  EXPECT_EQ(again[0].word2, 0u);
  EXPECT_EQ(again[0].word3, 0u);
}

TEST(PlayerTransport, ConvertsDocumentFramesToTheEngineRate) {
  base::testing::ManualClock clock;
  auto [tap, player, status] = testing::tapped_player(48000, clock);
  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), source_at(44100)));
  // Discards whatever the install sent, so that index 0 below is the loop command of the start.
  tap->drain();
  ASSERT_TRUE(player.start_transport(44100, FrameSpan{0, 88200}));
  const auto sent = tap->drain();
  // Loop ends and seek targets are both converted: 88200 * 48000 / 44100 = 96000, and 44100
  // becomes 48000.
  EXPECT_EQ(sent[0].word3, 96000u);
  EXPECT_EQ(sent[1].word1, 48000u);

  ASSERT_TRUE(player.send_seek(22050));
  const auto seek = tap->drain();
  ASSERT_EQ(kinds(seek), (std::vector{CommandKind::Seek}));
  EXPECT_EQ(seek[0].word1, 24000u);
}

// Fills the command ring so that only `room` more commands fit.
void leave_room(Player& player, std::size_t room) {
  // Expects an empty ring and a room no larger than the capacity, since the unsigned subtraction
  // would wrap otherwise. A failed ASSERT in here leaves this helper but not the calling test.
  for (std::size_t i = 0; i < engine::kCommandRingCapacity - room; ++i) {
    ASSERT_TRUE(player.send(EngineCommand::of(CommandKind::Locate)));
  }
}

TEST(PlayerTransport, StopsAtTheFirstRefusedCommand) {
  base::testing::ManualClock clock;
  {
    auto [tap, player, status] = testing::tapped_player(48000, clock);
    player.armed_count_in = ArmedCountIn{{120.0f, 0.5f, 4}, 1};
    leave_room(player, 0);
    const auto started = player.start_transport(10, std::nullopt);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), base::AudioError::device("the audio thread is not keeping up"));
    EXPECT_TRUE(player.armed_count_in);  // the loop was refused before it was taken
    // The start position is stored even though not one command got through.
    EXPECT_EQ(player.start_position, 10u);
  }
  {
    auto [tap, player, status] = testing::tapped_player(48000, clock);
    player.armed_count_in = ArmedCountIn{{120.0f, 0.5f, 4}, 1};
    // Two free places take the loop and the seek, so the count-in is the first command refused and
    // Play is never sent.
    leave_room(player, 2);
    ASSERT_FALSE(player.start_transport(10, std::nullopt));
    EXPECT_FALSE(player.armed_count_in);  // taken, though its send failed
    const auto sent = tap->drain();
    // The filler commands come out of the tap first, so the last two entries are the ones from the
    // start.
    EXPECT_EQ(kinds(std::vector(sent.end() - 2, sent.end())),
              (std::vector{CommandKind::SetLoop, CommandKind::Seek}));
  }
}

TEST(PlayerGraph, ARefusedGraphKeepsTheSourceAndItsRate) {
  base::testing::ManualClock clock;
  auto [tap, player, status] = testing::tapped_player(48000, clock);
  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), source_at(44100)));
  // The engine runs at 48000, so a graph built for 96000 is refused. The source passed with it
  // must be dropped too, or positions would be converted at a rate the playing graph does not
  // have.
  const auto refused = player.install_graph(std::make_unique<testing::TravellingGraph>(96000), source_at(96000));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), base::AudioError::invalid_request("graph compiled for another sample rate"));
  ASSERT_TRUE(player.source);
  EXPECT_EQ(player.source->sample_rate, 44100u);
  EXPECT_EQ(player.to_engine(44100), 48000u);
}

TEST(PlayerGraph, AnInstalledGraphRenewsTheMeter) {
  base::testing::ManualClock clock;
  auto pair = engine::create_engine(48000, 1024);
  Player player(std::move(pair), clock);
  ASSERT_TRUE(player.meter.loudness);
  std::vector<std::vector<float>> loud(2, std::vector<float>(48000, 0.5f));
  ASSERT_TRUE(player.meter.loudness->add_frames(loud, 0, 48000));
  // Proves there is a reading to lose; without this the final check would also pass on a meter
  // that never measured anything.
  ASSERT_TRUE(player.meter.loudness->integrated());
  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), source_at(48000)));
  ASSERT_TRUE(player.meter.loudness);
  // The meter object is present after the install but starts with no integrated value, so loudness
  // from the earlier graph does not leak into the new one.
  EXPECT_FALSE(player.meter.loudness->integrated());
}

// The punch span brings its own rate, and the source rate of 96000 must not be used. At 44100,
// frame 441000 is ten seconds and becomes 480000; at the source rate it would become 220500.
TEST(PlayerPunch, ConvertsAtTheGivenRate) {
  base::testing::ManualClock clock;
  auto [tap, player, status] = testing::tapped_player(48000, clock);
  ASSERT_TRUE(player.install_graph(std::make_unique<testing::TravellingGraph>(48000), source_at(96000)));
  tap->drain();
  ASSERT_TRUE(player.set_punch(FrameSpan{441000, 661500}, 44100));
  ASSERT_TRUE(player.set_punch(std::nullopt, 44100));
  const auto sent = tap->drain();
  ASSERT_EQ(kinds(sent), (std::vector{CommandKind::SetPunch, CommandKind::SetPunch}));
  EXPECT_EQ(sent[0].word1, 1u);
  EXPECT_EQ(sent[0].word2, 480000u);
  EXPECT_EQ(sent[0].word3, 720000u);
  // Passing no span still sends a command, with its first word zero to switch the punch off.
  EXPECT_EQ(sent[1].word1, 0u);
}

TEST(PlayerPump, AdvancesItsOwnEngineByTheElapsedTimeWithinLimits) {
  base::testing::ManualClock clock;
  // A player built straight from an engine pair owns the engine and has no stream status, so
  // pump() is what moves the position.
  Player player(engine::create_engine(48000, 1024), clock);
  ASSERT_TRUE(player.owns_engine());
  EXPECT_EQ(player.stream_status(), nullptr);
  ASSERT_TRUE(player.start_transport(0, std::nullopt));  // pumps one frame: no time passed
  EXPECT_EQ(player.status().position.load(), 1u);

  struct Step {
    std::chrono::nanoseconds pause;
    std::uint64_t frames;
  };
  // Two seconds would be 96000 frames but one pump stops at 8192, and the excess is dropped: the
  // next 100 ms yield just 4800. A pump with no time passed, or too little for a whole frame,
  // still moves by one.
  const Step steps[] = {{2s, 8192}, {100ms, 4800}, {0s, 1}, {0s, 1}, {1ns, 1}, {150ms, 7200}};
  std::uint64_t expected = 1;
  for (const Step& step : steps) {
    clock.advance(step.pause);
    player.pump();
    expected += step.frames;
    EXPECT_EQ(player.status().position.load(), expected) << step.pause.count();
  }
}

}  // namespace
}  // namespace sound_app::editor::play
