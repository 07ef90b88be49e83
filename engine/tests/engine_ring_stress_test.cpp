// Two threads on the rings at once: the user-interface side sends commands and
// replaces graphs while the audio side drains and hands graphs back. Built a
// second time with ThreadSanitizer in the release tree.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/engine_handle.h"
#include "engine/engine_rings.h"

namespace sound_app::engine {
namespace {

class TinyGraph final : public EngineGraph {
 public:
  explicit TinyGraph(std::atomic<int>& alive) : alive_(alive) { ++alive_; }
  ~TinyGraph() override { --alive_; }
  std::uint32_t sample_rate() const override { return 48000; }
  std::shared_ptr<StripMeters> meters() const override { return nullptr; }
  MixGraph* mix_graph() override { return nullptr; }

 private:
  std::atomic<int>& alive_;
};

TEST(EngineRingStress, CommandsArriveInOrderAndEveryGraphIsFreedOnce) {
  constexpr std::uint64_t kCommands = 200000;
  std::atomic<int> alive{0};
  EngineRings rings = make_engine_rings();
  std::atomic<bool> done{false};
  std::uint64_t last_seek = 0;
  bool in_order = true;
  std::uint64_t held_graph = 0;

  std::thread audio([&] {
    EngineRingAudioEnd end(rings);
    EngineCommand command;
    for (;;) {
      const bool finished = done.load();
      while (end.next_command(command)) {
        if (command.command_kind() == CommandKind::Seek) {
          in_order = in_order && command.word1 == last_seek + 1;
          last_seek = command.word1;
        } else if (command.command_kind() == CommandKind::InstallGraph) {
          if (held_graph != 0) {
            ASSERT_TRUE(end.retire({ReturnTag::Graph, held_graph, 0, 0}));
          }
          held_graph = command.word1;
        }
      }
      if (finished) break;
      std::this_thread::yield();
    }
  });

  {
    EngineHandle handle(rings, 48000);
    std::uint64_t next_seek = 1;
    std::uint64_t refused = 0;
    while (next_seek <= kCommands) {
      EngineCommand seek = EngineCommand::of(CommandKind::Seek);
      seek.word1 = next_seek;
      if (handle.send(seek, false)) {
        ++next_seek;
      } else {
        ++refused;
      }
      if (next_seek % 64 == 0) {
        if (!handle.install_graph(std::make_unique<TinyGraph>(alive))) ++refused;
      }
    }
    done = true;
    audio.join();
    handle.collect_returned();
    EXPECT_EQ(handle.pending(), 0U);
  }
  EXPECT_TRUE(in_order);
  EXPECT_EQ(last_seek, kCommands);
  // Only the graph the audio side still holds is alive; it frees it at shutdown.
  EXPECT_EQ(alive.load(), 1);
  graph_from_word(held_graph);
  EXPECT_EQ(alive.load(), 0);
}

}  // namespace
}  // namespace sound_app::engine
