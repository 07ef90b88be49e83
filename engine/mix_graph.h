#pragma once

// The compiled, self-contained mix of a session for one sample rate and one
// largest block. Compiling does everything that allocates or takes time (media
// preparation, processors, time conversion, routing, buffers); mixing a block
// afterwards only reads and writes the graph's own buffers, so the same graph
// serves the real-time thread and offline rendering.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "audio/media_cache.h"
#include "base/audio_error.h"
#include "dsp/effects/effect_processor.h"
#include "session/mixer.h"
#include "session/session.h"
#include "session/track.h"
#include "engine/strip_meters.h"

namespace sound_app::engine {

// Automation points at the graph's rate: finite values, sorted by `at` (stable).
using CompiledPoints = std::vector<session::AutoPoint>;

// Where a strip's output goes: none for the master, else a position in `buses`.
using OutputIndex = std::optional<std::size_t>;

using ChannelBuffers = std::vector<std::vector<float>>;

struct CompiledClip {
  std::uint64_t fade_in_length = 0;
  session::FadeShape fade_in_shape = session::FadeShape::Linear;
  std::uint64_t fade_out_length = 0;
  session::FadeShape fade_out_shape = session::FadeShape::Linear;
  audio::SharedAudio source;  // prepared audio at the graph's rate
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::uint64_t offset = 0;  // frames into `source`
  float gain = 1.0f;
};

struct CompiledStrip {
  CompiledPoints volume_automation;
  CompiledPoints pan_automation;
  float volume_db = 0.0f;
  float pan = 0.0f;
  float mute_gain = 1.0f;  // where the mute ramp last arrived
  bool mute = false;
  bool solo = false;
  session::PanLaw pan_law = session::PanLaw::ConstantPower;
};

struct CompiledSend {
  CompiledPoints automation;
  std::size_t bus = 0;
  float level_db = 0.0f;
  bool pre_fader = false;
};

struct ParamLane {
  std::uint32_t param = 0;
  CompiledPoints points;
};

struct InsertSlot {
  std::vector<ParamLane> lanes;
  std::unique_ptr<dsp::EffectProcessor> processor;
  bool enabled = true;

  // Runs the enabled slots in order, in place, over frames 0..frames of the
  // channels; automated slots get their lane values every 32 frames, taken at
  // timeline `position` + step start.
  static void run_chain(std::span<InsertSlot> slots, dsp::ChannelPointers channels,
                        std::uint64_t position, std::size_t frames);
};

struct TrackEntry {
  OutputIndex output;
  std::vector<CompiledClip> clips;  // sorted by start
  CompiledStrip strip;
  std::vector<CompiledSend> sends;
  std::vector<InsertSlot> inserts;
  ChannelBuffers channel_buffers;  // `channels` buffers of max_block
  // The strip's output and its volume and pan values: two buffers of max_block
  // each, the track's own so that tracks can be mixed side by side.
  ChannelBuffers strip_out;
  ChannelBuffers automation;
  // Latency compensation: one ring per channel (empty without), one write index.
  ChannelBuffers delay_rings;
  std::size_t delay_index = 0;
  bool ducking = false;
  float duck_gain = 1.0f;
  std::uint64_t id = 0;
  std::size_t channels = 1;
  std::uint64_t longest_clip = 0;
  session::TrackKind kind = session::TrackKind::Other;
};

struct BusEntry {
  OutputIndex output;
  CompiledStrip strip;
  std::vector<CompiledSend> sends;
  std::vector<InsertSlot> inserts;
  ChannelBuffers input;  // two buffers of max_block
};

// A strip's identity in meter order: (0, track id), (1, bus id), (2, none).
struct StripRef {
  std::uint8_t kind = 0;
  std::optional<std::uint64_t> id;
  friend bool operator==(const StripRef&, const StripRef&) = default;
};

struct MixGraph {
  std::vector<TrackEntry> tracks;
  std::vector<BusEntry> buses;
  std::vector<std::size_t> bus_order;
  CompiledStrip master;
  std::vector<InsertSlot> master_inserts;
  ChannelBuffers master_input;
  ChannelBuffers strip_out;
  std::vector<float> volume_values;
  std::vector<float> pan_values;
  std::vector<float> duck_envelope;
  std::shared_ptr<StripMeters> meters;
  std::uint64_t max_block = 0;
  std::uint64_t length = 0;
  std::uint64_t latency = 0;
  std::uint32_t sample_rate = 0;
  float duck_peak = 0.0f;
  float duck_gate = 0.0f;
  bool any_solo = false;

  // Compiles the session for `sample_rate` and blocks of at most `max_block`
  // frames, reading `decoded` and extending `prepared`. After a successful
  // compile the session's prepared entries at `sample_rate` that this graph does
  // not use are dropped, so stale stretch and pitch copies do not pile up; entries
  // at other rates belong to graphs at those rates and stay.
  [[nodiscard]] static std::expected<MixGraph, base::AudioError> compile(
      const session::Session& session, audio::MediaCache::Maps& cache, std::uint32_t sample_rate,
      std::uint64_t max_block);

  // One slot per insert, processors built whether or not the insert is enabled;
  // lanes in ascending parameter order with times carried from `session_rate`.
  static std::vector<InsertSlot> compile_inserts(std::span<const session::Insert> inserts,
                                                 std::uint32_t sample_rate, std::size_t channels,
                                                 std::uint32_t session_rate);

  // Sets `latency` to the slowest track chain (enabled slots) and gives every
  // faster track delay rings that make up the difference.
  void compensate_latency();

  // Mixes timeline frames position..position + n, n = min(frames, max_block),
  // and adds the master's output to `out` channels 0 and 1 from `offset`, on
  // the calling thread alone: what the real-time thread calls.
  void mix_block(std::uint64_t position, std::uint64_t frames, std::span<const std::span<float>> out,
                 std::size_t offset);
  // The same samples to the bit, with each track's own work (clips, inserts,
  // fader, pan, meters) spread over the data-parallel pool; the sums into the
  // buses and the master stay in track order. For offline rendering only.
  void mix_block_parallel(std::uint64_t position, std::uint64_t frames,
                          std::span<const std::span<float>> out, std::size_t offset);

  // Clears processors, delay rings and the speech detector; keeps mute gains,
  // meters and buffers.
  void reset();
};

// Locks the cache and compiles with blocks of 1024 frames.
[[nodiscard]] std::expected<MixGraph, base::AudioError> compile_session_graph(
    const session::Session& session, audio::MediaCache& cache, std::uint32_t sample_rate);

std::vector<StripRef> strip_refs(std::span<const TrackEntry> tracks,
                                 const session::SharedList<session::Bus>& buses);

}  // namespace sound_app::engine
