/*
 * Checks how EngineHandle passes owned objects to the audio side and gets them back. Graphs,
 * capture targets and monitor rings travel as words inside commands; when one is replaced, the
 * audio side retires the old one into a return ring, and collect_returned frees it on the handle's
 * thread. pending() counts the replacements still to come back. FakeAudioSide takes commands only
 * when drain is called, so a test stalls the audio thread simply by not calling it.
 */
#include "engine/engine_handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/engine_rings.h"

namespace sound_app::engine {
namespace {

// Counts how often graphs are freed, and on which thread the last one was.
struct FreeCounter {
  std::atomic<int> freed{0};
  std::thread::id last_thread;
};

// Reports its own destruction to the counter, which must outlive it. Each graph makes its own
// meters, so comparing meter pointers tells graphs apart.
class CountingGraph final : public EngineGraph {
 public:
  CountingGraph(std::uint32_t rate, FreeCounter& counter)
      : rate_(rate), counter_(counter), meters_(std::make_shared<StripMeters>(1)) {}
  ~CountingGraph() override {
    counter_.last_thread = std::this_thread::get_id();
    ++counter_.freed;
  }
  std::uint32_t sample_rate() const override { return rate_; }
  std::shared_ptr<StripMeters> meters() const override { return meters_; }
  MixGraph* mix_graph() override { return nullptr; }

 private:
  std::uint32_t rate_;
  FreeCounter& counter_;
  std::shared_ptr<StripMeters> meters_;
};

// The audio side as the render sees it: it takes commands in order and hands a
// replaced object back, or stalls and takes nothing.
class FakeAudioSide {
 public:
  explicit FakeAudioSide(EngineRings rings) : end_(std::move(rings)) {}
  // The stored words own what they stand for. Turning them back into owners and dropping the
  // results frees whatever is still installed.
  ~FakeAudioSide() {
    graph_from_word(graph_word_);
    capture_from_word(capture_word_);
  }

  // Retires the old object before its word is overwritten, since that word is the only hold on it.
  // Nothing is retired for the first install, when the word is still 0. Monitor commands are only
  // collected, so the caller has to release the rings they carry.
  std::vector<EngineCommand> drain() {
    std::vector<EngineCommand> taken;
    EngineCommand command;
    while (end_.next_command(command)) {
      taken.push_back(command);
      if (command.command_kind() == CommandKind::InstallGraph) {
        if (graph_word_ != 0) {
          EXPECT_TRUE(end_.retire({ReturnTag::Graph, graph_word_, 0, 0}));
        }
        graph_word_ = command.word1;
      } else if (command.command_kind() == CommandKind::SetCaptureTarget) {
        if (capture_word_ != 0) {
          EXPECT_TRUE(end_.retire({ReturnTag::CaptureTarget, capture_word_, 0, 0}));
        }
        capture_word_ = command.word1;
      }
    }
    return taken;
  }
  EngineGraph* graph() const { return borrow_graph(graph_word_); }
  EngineRingAudioEnd& end() { return end_; }

 private:
  EngineRingAudioEnd end_;
  std::uint64_t graph_word_ = 0;
  std::uint64_t capture_word_ = 0;
};

struct Rig {
  // Declared first because both ends below are built from it and have to share the same rings.
  EngineRings rings = make_engine_rings();
  FreeCounter counter;
  FakeAudioSide audio{rings};
  EngineHandle handle{rings, 48000};

  std::unique_ptr<EngineGraph> graph(std::uint32_t rate = 48000) {
    return std::make_unique<CountingGraph>(rate, counter);
  }
};

// The handle runs at 48000 Hz, so the 44100 Hz graph is turned away before a command is made, and
// freed at once.
TEST(EngineHandle, RefusesAGraphOfAnotherRateAndSendsNothing) {
  Rig rig;
  const auto result = rig.handle.install_graph(rig.graph(44100));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "invalid request: graph compiled for another sample rate");
  EXPECT_EQ(rig.counter.freed, 1);
  EXPECT_TRUE(rig.audio.drain().empty());
  EXPECT_FALSE(rig.handle.graph_installed());
  EXPECT_EQ(rig.handle.meters(), nullptr);
}

// The first install replaces nothing and is not counted. The next 64 each put an object on its way
// back, which is as many as may be outstanding.
TEST(EngineHandle, StalledAudioThreadRefusesThe65thReplacement) {
  Rig rig;
  ASSERT_TRUE(rig.handle.install_graph(rig.graph()).has_value());
  EXPECT_EQ(rig.handle.pending(), 0U);
  for (int i = 0; i < 64; ++i) {
    ASSERT_TRUE(rig.handle.install_graph(rig.graph()).has_value()) << i;
  }
  EXPECT_EQ(rig.handle.pending(), 64U);
  const auto refused = rig.handle.install_graph(rig.graph());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message(), "audio device: the audio thread is not running; try again");
  EXPECT_EQ(rig.counter.freed, 1);  // the refused graph, freed by the sender
  EXPECT_EQ(rig.handle.pending(), 64U);

  // Commands that hand nothing back still go through until 256 wait.
  for (int i = 65; i < 256; ++i) {
    ASSERT_TRUE(rig.handle.send(EngineCommand::of(CommandKind::Play), false).has_value()) << i;
  }
  const auto full = rig.handle.send(EngineCommand::of(CommandKind::Stop), false);
  ASSERT_FALSE(full.has_value());
  EXPECT_EQ(full.error().message(), "audio device: the audio thread is not keeping up");

  // The audio thread wakes: it takes all 256 in order and hands 64 graphs back,
  // which the next collection frees on this thread.
  const auto taken = rig.audio.drain();
  ASSERT_EQ(taken.size(), 256U);
  // Index 64 is the last graph install, whose kind is 0; the first Play follows right after it.
  EXPECT_EQ(taken[64].kind, 0);
  EXPECT_EQ(taken[65].command_kind(), CommandKind::Play);
  rig.handle.collect_returned();
  EXPECT_EQ(rig.handle.pending(), 0U);
  // The 64 graphs handed back plus the one refused earlier. The 65th installed graph is still in
  // use on the audio side.
  EXPECT_EQ(rig.counter.freed, 65);
  EXPECT_EQ(rig.counter.last_thread, std::this_thread::get_id());
  EXPECT_EQ(rig.audio.graph()->sample_rate(), 48000U);
}

// A refused command must free its object and leave the installed state as it was. The weak
// pointers watch for this without keeping the objects alive themselves.
TEST(EngineHandle, A257thCommandIsRefusedAndFreesWhatItCarries) {
  Rig rig;
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(rig.handle.send(EngineCommand::of(CommandKind::Seek), false).has_value());
  }
  auto target = std::make_shared<CaptureRing>(16);
  const std::weak_ptr<CaptureRing> watch = target;
  const auto refused = rig.handle.set_capture_target(std::move(target));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), base::AudioError::Kind::Device);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(rig.handle.capture_installed());

  auto ring = std::make_shared<SampleRing>(3);
  const std::weak_ptr<SampleRing> ring_watch = ring;
  const auto monitor_refused =
      rig.handle.set_input_monitor(MonitorSource{std::move(ring), {5, 9}}, 1.0F);
  ASSERT_FALSE(monitor_refused.has_value());
  EXPECT_TRUE(ring_watch.expired());
  EXPECT_FALSE(rig.handle.monitor_installed());

  const auto graph_refused = rig.handle.install_graph(rig.graph());
  ASSERT_FALSE(graph_refused.has_value());
  EXPECT_EQ(rig.counter.freed, 1);
  EXPECT_FALSE(rig.handle.graph_installed());
  // Still the 256 seeks: none of the three refused calls left anything in the queue.
  EXPECT_EQ(rig.audio.drain().size(), 256U);
}

TEST(EngineHandle, CaptureTargetAndMonitorCountOnlyReplacements) {
  Rig rig;
  // Clearing a target that was never set still sends a command, with word 0, but nothing will come
  // back, so pending stays at 0.
  ASSERT_TRUE(rig.handle.set_capture_target(nullptr).has_value());
  EXPECT_EQ(rig.handle.pending(), 0U);
  auto first = rig.audio.drain();
  ASSERT_EQ(first.size(), 1U);
  EXPECT_EQ(first[0].command_kind(), CommandKind::SetCaptureTarget);
  EXPECT_EQ(first[0].word1, 0U);

  auto target = std::make_shared<CaptureRing>(16);
  ASSERT_TRUE(rig.handle.set_capture_target(target).has_value());
  EXPECT_TRUE(rig.handle.capture_installed());
  EXPECT_EQ(rig.handle.pending(), 0U);
  rig.audio.drain();
  // One owner is the test, the other the word held by the audio side.
  EXPECT_EQ(target.use_count(), 2);
  // Now a real target is replaced: it counts as pending until the audio side has retired it and
  // the handle has collected it.
  ASSERT_TRUE(rig.handle.set_capture_target(nullptr).has_value());
  EXPECT_EQ(rig.handle.pending(), 1U);
  EXPECT_FALSE(rig.handle.capture_installed());
  rig.audio.drain();
  rig.handle.collect_returned();
  EXPECT_EQ(target.use_count(), 1);
  EXPECT_EQ(rig.handle.pending(), 0U);

  const auto ring = std::make_shared<SampleRing>(7);
  ASSERT_TRUE(rig.handle.set_input_monitor(MonitorSource{ring, {10, 20}}, 0.5F).has_value());
  EXPECT_TRUE(rig.handle.monitor_installed());
  const auto monitor = rig.audio.drain();
  ASSERT_EQ(monitor.size(), 1U);
  EXPECT_EQ(monitor[0].value, 0.5F);
  EXPECT_EQ(monitor[0].word2, 10U);
  EXPECT_EQ(monitor[0].word3, 20U);
  EXPECT_EQ(borrow_monitor_ring(monitor[0].word1), ring.get());
  // FakeAudioSide does not keep monitor rings, so the reference inside the command is given up
  // here.
  release_command_object(monitor[0]);
}

// The graph comes back without ever having been counted as a replacement. It is still freed, and
// the count stays at 0.
TEST(EngineHandle, CollectingNeverDropsPendingBelowZero) {
  Rig rig;
  auto extra = rig.graph();
  ASSERT_TRUE(rig.audio.end().retire({ReturnTag::Graph, graph_to_word(std::move(extra)), 0, 0}));
  rig.handle.collect_returned();
  EXPECT_EQ(rig.handle.pending(), 0U);
  EXPECT_EQ(rig.counter.freed, 1);
}

TEST(EngineHandle, KeepsTheRecordOfTheInstalledGraph) {
  Rig rig;
  ASSERT_TRUE(rig.handle.install_graph(rig.graph()).has_value());
  const auto first = rig.handle.meters();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(rig.handle.install_graph(rig.graph()).has_value());
  // The meters change as soon as the install is accepted; the audio side has not taken either
  // command yet.
  EXPECT_NE(rig.handle.meters(), first);
}

TEST(EngineHandle, ObjectsStillInTheRingsAreFreedWithThem) {
  // Lives outside the block because the graphs write to it while the rings are being destroyed.
  FreeCounter counter;
  {
    EngineRings rings = make_engine_rings();
    EngineHandle handle(rings, 48000);
    ASSERT_TRUE(handle.install_graph(std::make_unique<CountingGraph>(48000, counter)).has_value());
    EngineRingAudioEnd end(rings);
    // One graph now waits in the command ring and one in the return ring, so the end of the block
    // has to empty both.
    ASSERT_TRUE(end.retire({ReturnTag::Graph,
                            graph_to_word(std::make_unique<CountingGraph>(48000, counter)), 0, 0}));
  }
  EXPECT_EQ(counter.freed, 2);
}

// Small values share one word: two floats fill the low and high halves of word1, and flags or
// small counts sit in the low bits of a field. The flag is read through value_bits because it is a
// bit pattern, not a number to compare as a float.
TEST(EngineCommand, PacksHalvesBitForBit) {
  const EngineCommand metronome = metronome_command(true, 120.5F, 0.25F, 7);
  EXPECT_EQ(metronome.kind, 16);
  EXPECT_EQ(metronome.value_bits() & 1U, 1U);
  EXPECT_EQ(low_float(metronome.word1), 120.5F);
  EXPECT_EQ(high_float(metronome.word1), 0.25F);
  EXPECT_EQ(metronome.word2 & 0xFFU, 7U);
  EXPECT_EQ(metronome_command(false, 60, 1, 4).value_bits() & 1U, 0U);

  const EngineCommand count_in = count_in_command(90.0F, 0.75F, 3, 123456);
  EXPECT_EQ(count_in.kind, 17);
  EXPECT_EQ(count_in.value, 90.0F);
  EXPECT_EQ(low_float(count_in.word1), 0.75F);
  // The count sits just above the 32 bits of the float, in bits 32 to 39.
  EXPECT_EQ((count_in.word1 >> 32) & 0xFFU, 3U);
  EXPECT_EQ(count_in.word2, 123456U);
}

}  // namespace
}  // namespace sound_app::engine
