#pragma once

// The real-time half of the engine: the transport, the current mix graph, the
// metronome and count-in, the input monitor and the switch of the recording's
// capture target. The output device's callback drives it through `render`, or
// the player itself when no stream is open; one thread at a time. It takes its
// commands from the handle's ring at the start of every call and hands replaced
// objects back through the return ring; it never allocates, locks, waits or logs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/clicks.h"
#include "engine/engine_command.h"
#include "engine/engine_objects.h"
#include "engine/engine_rings.h"
#include "engine/engine_status.h"
#include "engine/sample_ring.h"

namespace sound_app::engine {

using FrameSpan = std::pair<std::uint64_t, std::uint64_t>;  // [start, end)

inline constexpr std::uint64_t kMinBlock = 16;
inline constexpr std::uint64_t kMaxBlock = 8192;

class AudioEngine {
 public:
  // `block` is held to 16..8192 frames.
  AudioEngine(EngineRingAudioEnd rings, std::shared_ptr<EngineStatus> status,
              SampleRingWriter output_samples, std::uint32_t sample_rate, std::uint64_t block);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Applies the waiting commands, then fills the interleaved buffer of `len`
  // samples of `channels` channels (samples past the last whole frame untouched).
  void render(float* out, std::size_t len, std::size_t channels);

  // Renders at most max_block frames and gives the left and right slices.
  std::array<std::span<const float>, 2> render_block(std::uint64_t frames);

  std::uint64_t max_block() const { return max_block_; }
  std::uint64_t preview_length() const { return preview_length_; }
  std::uint32_t sample_rate() const { return sample_rate_; }

 private:
  void apply(const EngineCommand& command);
  void retire(ReturnTag tag, std::uint64_t word1, std::uint64_t word2 = 0, std::uint64_t word3 = 0);
  void install_graph(std::uint64_t word);
  void set_capture_target(std::uint64_t word);
  void set_input_monitor(const EngineCommand& command);
  void deactivate_capture();
  void mixer_command(const EngineCommand& command);
  void play_chunks(std::uint64_t n);
  void switch_capture(std::uint64_t chunk);
  void mix(std::uint64_t from, std::uint64_t frames, std::size_t offset);
  void play_preview(std::uint64_t n);
  void add_monitor(std::uint64_t n);
  void push_output_samples(std::uint64_t n);
  void copy_to_device(float* out, std::size_t channels, std::size_t done, std::size_t count) const;

  EngineRingAudioEnd rings_;
  std::shared_ptr<EngineStatus> status_;
  SampleRingWriter output_samples_;
  std::optional<FrameSpan> loop_span_;
  std::optional<FrameSpan> punch_span_;
  std::array<std::vector<float>, 2> out_;
  std::array<std::vector<float>, 2> monitor_bus_;
  std::vector<float> interleaved_;  // 2 × max_block: monitor input, output samples
  std::optional<ClickSettings> metronome_;
  std::optional<ClickSettings> count_in_;
  std::uint64_t graph_word_ = 0;
  MixGraph* graph_ = nullptr;
  std::uint64_t capture_word_ = 0;
  CaptureRecord* capture_ = nullptr;
  std::uint64_t monitor_word_ = 0;
  SampleRing* monitor_ring_ = nullptr;
  SampleRing::Cursor monitor_cursor_;
  std::uint64_t max_block_;
  std::uint64_t position_ = 0;
  std::uint64_t preview_position_ = 0;
  std::uint64_t preview_remaining_ = 0;
  std::uint64_t preview_length_;
  std::uint64_t count_in_remaining_ = 0;
  std::uint64_t count_in_total_ = 0;
  std::uint32_t sample_rate_;
  float monitor_gain_ = 1.0f;
  bool playing_ = false;
  bool loop_active_ = false;
  bool recording_ = false;
};

}  // namespace sound_app::engine
