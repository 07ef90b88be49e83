// The audio thread starts capture targets while another thread watches them, as
// the recording side does: whoever sees a target started also sees its start.
// Built a second time with ThreadSanitizer in the release tree.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/engine_pair.h"

namespace sound_app::engine {
namespace {

TEST(CaptureActivationStress, EveryStartIsSeenWithItsTakeStart) {
  constexpr int kTakes = 300;
  EnginePair pair = create_engine(48000, 256);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!done.load()) {
      pair.engine->render(out.data(), out.size(), 2);
      // Keep the meter's ring from filling, as the tick would.
      std::vector<float> metered(pair.meter.ring.waiting());
      (void)pair.meter.ring.read(metered);
    }
  });

  int wrong_starts = 0;
  EngineCommand record = EngineCommand::of(CommandKind::Record);
  record.flag = 1;
  for (int take = 0; take < kTakes; ++take) {
    auto target = std::make_shared<CaptureRing>(16);
    const std::uint64_t start = 1000 + 977 * static_cast<std::uint64_t>(take);
    EngineCommand seek = EngineCommand::of(CommandKind::Seek);
    seek.word1 = start;
    while (!pair.handle->set_capture_target(target)) std::this_thread::yield();
    while (!pair.handle->send(record, false)) std::this_thread::yield();
    while (!pair.handle->send(seek, false)) std::this_thread::yield();
    while (!pair.handle->send(EngineCommand::of(CommandKind::Play), false)) std::this_thread::yield();
    while (target->started.load(std::memory_order_acquire) == 0) std::this_thread::yield();
    wrong_starts += target->take_start.load(std::memory_order_relaxed) == start ? 0 : 1;
    while (!pair.handle->send(EngineCommand::of(CommandKind::Stop), false)) std::this_thread::yield();
  }
  done = true;
  audio.join();
  EXPECT_EQ(wrong_starts, 0);
}

}  // namespace
}  // namespace sound_app::engine
