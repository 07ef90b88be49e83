/*
 * Mixes one block of a compiled graph: the tracks first, then the buses in `bus_order`, then the
 * master, whose strip is added to the caller's output. A track's clips, inserts and delay fill its
 * channel buffers, and its strip turns those into `strip_out`; this work may run in parallel.
 * Sends and sums into shared inputs follow serially on the calling thread. Processors, delay rings
 * and the speech detector carry state from one block to the next, until `reset` clears the
 * history.
 */
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/automation.h"
#include "engine/clip_mix.h"
#include "engine/frames.h"
#include "engine/mix_graph.h"
#include "engine/strip_mix.h"

namespace sound_app::engine {
namespace {

constexpr std::size_t kParamStep = 32;
// About −45 dBFS: above it a dialogue track counts as speech.
constexpr float kSpeechThreshold = 0.0056f;

// Clears only the first n samples; what lies beyond is left from earlier blocks, so each later
// step has to stay within the same n.
void zero(ChannelBuffers& buffers, std::size_t n) {
  for (std::vector<float>& buffer : buffers) std::fill_n(buffer.begin(), n, 0.0f);
}

void add_into(ChannelBuffers& destination, const ChannelBuffers& source, std::size_t n) {
  for (std::size_t side = 0; side < 2; ++side) {
    float* out = destination[side].data();
    const float* in = source[side].data();
    for (std::size_t i = 0; i < n; ++i) out[i] += in[i];
  }
}

// Up to two channel pointers of a buffer list, for the processors.
struct Pointers {
  std::array<float*, 2> data{};
  std::size_t count = 0;

  explicit Pointers(ChannelBuffers& buffers) : count(std::min<std::size_t>(buffers.size(), 2)) {
    for (std::size_t c = 0; c < count; ++c) data[c] = buffers[c].data();
  }
  // The result points into `data` of this object. The temporaries built in the `run_chain` calls
  // live until the call returns, which is long enough; a stored span would dangle.
  dsp::ChannelPointers span() const { return {data.data(), count}; }
};

// Exchanges each sample with the ring's, so the track sounds the ring's length later.
void delay_track(TrackEntry& track, std::size_t n) {
  if (track.delay_rings.empty()) return;
  // The first ring's length serves for all, so the rings of a track must be equally long and not
  // empty. With a cleared ring of 3, the input a, b, c, d comes out as 0, 0, 0, a.
  const std::size_t length = track.delay_rings[0].size();
  const std::size_t rings = std::min(track.delay_rings.size(), track.channel_buffers.size());
  for (std::size_t c = 0; c < rings; ++c) {
    float* samples = track.channel_buffers[c].data();
    float* ring = track.delay_rings[c].data();
    // Each channel starts from the same stored index, which moves on only after the loop;
    // advancing it per channel would shift the channels against each other.
    std::size_t index = track.delay_index;
    for (std::size_t i = 0; i < n; ++i) {
      std::swap(samples[i], ring[index]);
      if (++index == length) index = 0;
    }
  }
  track.delay_index = (track.delay_index + n) % length;
}

// A dialogue track that is muted, or left out by another strip's solo, is not heard and so must
// not duck the others.
bool is_speech_key(const TrackEntry& track, bool any_solo) {
  return track.kind == session::TrackKind::Dialogue && !track.strip.mute &&
         (!any_solo || track.strip.solo);
}

void apply_ducking(TrackEntry& track, std::span<const float> envelope) {
  // Maps the envelope to a gain: 0 leaves the sample as it is, 1 applies the full `duck_gain`.
  // With a `duck_gain` of 0.25 the depth is −0.75, and an envelope of 0.5 gives 0.625.
  const float depth = track.duck_gain - 1.0f;
  for (std::vector<float>& channel : track.channel_buffers) {
    for (std::size_t k = 0; k < envelope.size(); ++k) channel[k] *= envelope[k] * depth + 1.0f;
  }
}

// Runs body(t) for every track, on the pool or on the calling thread.
template <class Body>
void for_each_track(bool pooled, std::size_t count, const Body& body) {
  if (!pooled) {
    for (std::size_t t = 0; t < count; ++t) body(t);
    return;
  }
  // Returns only when all the tracks are done, so the serial steps after it see finished buffers.
  // Grain size 1 with the simple partitioner makes each track its own task. The order of tracks is
  // not fixed, so a body may write only to what belongs to its track.
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, count, 1),
      [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t t = range.begin(); t != range.end(); ++t) body(t);
      },
      tbb::simple_partitioner());
}

// The track's clips, inserts and latency delay into its channel buffers.
void render_track_source(TrackEntry& track, std::uint64_t position, std::size_t n) {
  zero(track.channel_buffers, n);
  mix_track_clips(track, position, n);
  InsertSlot::run_chain(track.inserts, Pointers(track.channel_buffers).span(), position, n);
  // The delay comes after the inserts, so the speech detector, the strip and the sends all read
  // time-aligned samples.
  delay_track(track, n);
}

// Ducking, fader, pan and mute ramp into the track's own strip output, and its meters.
void render_track_strip(MixGraph& graph, std::size_t t, std::uint64_t position, std::size_t n) {
  TrackEntry& track = graph.tracks[t];
  // Ducks the channel buffers in place, so the pre-fader sends that read them later are ducked
  // too.
  if (track.ducking) apply_ducking(track, std::span(graph.duck_envelope).first(n));
  const bool silenced = track.strip.mute || (graph.any_solo && !track.strip.solo);
  // The track's own scratch, not the graph's `volume_values` and `pan_values`, because other
  // strips may be running at the same moment.
  const AutomationScratch scratch{std::span(track.automation[0]), std::span(track.automation[1])};
  mix_strip(track.strip, StripSource::of(track.channel_buffers), silenced, position, n, scratch,
            track.strip_out);
  meter_strip(*graph.meters, t, track.strip_out, n);
}

// The speech detector's gate over the dialogue tracks, sample by sample.
void follow_speech(MixGraph& graph, std::size_t n) {
  const float rate = static_cast<float>(graph.sample_rate);
  // One-pole coefficients per sample: after 0.4 s without a louder sample the peak has fallen to
  // 1/e, about 37 %. The gate closes with a time constant of 0.6 s and opens with one of 0.05 s,
  // so 50 ms of speech takes it from 0 to about 0.63.
  const float release = std::exp(-1.0f / (0.4f * rate));
  const float attack = std::exp(-1.0f / (0.05f * rate));
  const float fall = std::exp(-1.0f / (0.6f * rate));
  for (std::size_t k = 0; k < n; ++k) {
    float key = 0.0f;
    for (const TrackEntry& track : graph.tracks) {
      if (!is_speech_key(track, graph.any_solo)) continue;
      for (const std::vector<float>& channel : track.channel_buffers) {
        const float level = std::fabs(channel[k]);
        if (level > key) key = level;  // NaN never is
      }
    }
    // Rises at once and falls slowly, which bridges short gaps between words: a peak of 0.056
    // takes about 0.4 × ln 10 = 0.92 s to sink to the threshold.
    graph.duck_peak = key > graph.duck_peak ? key : graph.duck_peak * release;
    const float target = graph.duck_peak > kSpeechThreshold ? 1.0f : 0.0f;
    graph.duck_gate +=
        (target - graph.duck_gate) * (1.0f - (graph.duck_gate < target ? attack : fall));
    graph.duck_envelope[k] = graph.duck_gate;
  }
}

void mix_graph_block(MixGraph& graph, bool pooled, std::uint64_t position, std::uint64_t frames,
                     std::span<const std::span<float>> out, std::size_t offset) {
  // A longer request is cut, not split: with a `max_block` of 1024, a call for 3000 frames mixes
  // 1024, and the caller has to ask again from `position` + 1024.
  const std::size_t n = std::min(frames, graph.max_block);
  if (n == 0) return;
  std::vector<TrackEntry>& tracks = graph.tracks;
  std::vector<BusEntry>& buses = graph.buses;
  const AutomationScratch scratch{std::span(graph.volume_values), std::span(graph.pan_values)};

  // Inputs are sums, so they have to be emptied before the first send or strip adds to them.
  for (BusEntry& bus : buses) zero(bus.input, n);
  zero(graph.master_input, n);
  // Ducking needs every dialogue track's source before any strip; without it
  // each track runs start to end in one pass.
  if (std::ranges::any_of(tracks, &TrackEntry::ducking)) {
    for_each_track(pooled, tracks.size(),
                   [&](std::size_t t) { render_track_source(tracks[t], position, n); });
    follow_speech(graph, n);
    for_each_track(pooled, tracks.size(),
                   [&](std::size_t t) { render_track_strip(graph, t, position, n); });
  } else {
    for_each_track(pooled, tracks.size(), [&](std::size_t t) {
      render_track_source(tracks[t], position, n);
      render_track_strip(graph, t, position, n);
    });
  }

  // Serial in both modes: sends share `volume_values` and the bus inputs, and floating-point sums
  // depend on the order of adding, so a fixed order keeps both modes identical.
  for (TrackEntry& track : tracks) {
    const bool silenced = track.strip.mute || (graph.any_solo && !track.strip.solo);
    const StripSource source = StripSource::of(track.channel_buffers);
    for (const CompiledSend& send : track.sends) {
      if (send.pre_fader) {
        // This tap lies before the strip, where mute and solo have not acted yet, so silence is
        // passed as a gain. The post-fader sends below read `strip_out`, which already has it.
        mix_send(send, source, silenced ? 0.0f : 1.0f, position, n, graph.volume_values, buses);
      }
    }
    for (const CompiledSend& send : track.sends) {
      if (!send.pre_fader) {
        mix_send(send, StripSource::of(track.strip_out), 1.0f, position, n, graph.volume_values,
                 buses);
      }
    }
    add_into(track.output ? buses[*track.output].input : graph.master_input, track.strip_out, n);
  }

  // One buffer serves every bus and then the master, so each strip's output must be metered, sent
  // and added on before the next strip overwrites it.
  ChannelBuffers& strip_out = graph.strip_out;
  // A bus has to come after all the buses that feed it: what is added to its input once it has run
  // is cleared at the next block, unheard.
  for (const std::size_t b : graph.bus_order) {
    BusEntry& bus = buses[b];
    InsertSlot::run_chain(bus.inserts, Pointers(bus.input).span(), position, n);
    mix_strip(bus.strip, StripSource::of(bus.input), bus.strip.mute, position, n, scratch,
              strip_out);
    meter_strip(*graph.meters, tracks.size() + b, strip_out, n);
    for (const CompiledSend& send : bus.sends) {
      const StripSource source = StripSource::of(send.pre_fader ? bus.input : strip_out);
      mix_send(send, source, 1.0f, position, n, graph.volume_values, buses);
    }
    // A bus without an output, or whose output names itself or no existing bus, goes to the
    // master.
    const bool to_bus = bus.output && *bus.output != b && *bus.output < buses.size();
    add_into(to_bus ? buses[*bus.output].input : graph.master_input, strip_out, n);
  }

  InsertSlot::run_chain(graph.master_inserts, Pointers(graph.master_input).span(), position, n);
  mix_strip(graph.master, StripSource::of(graph.master_input), graph.master.mute, position, n,
            scratch, strip_out);
  meter_strip(*graph.meters, tracks.size() + buses.size(), strip_out, n);
  for (std::size_t side = 0; side < std::min<std::size_t>(out.size(), 2); ++side) {
    const std::span<float> channel = out[side];
    // Keeps the subtraction below from wrapping. A channel of 1000 samples with `offset` 900 takes
    // 100 samples of the block.
    if (offset >= channel.size()) continue;
    const std::size_t count = std::min(n, channel.size() - offset);
    for (std::size_t i = 0; i < count; ++i) channel[offset + i] += strip_out[side][i];
  }
}

}  // namespace

void InsertSlot::run_chain(std::span<InsertSlot> slots, dsp::ChannelPointers channels,
                           std::uint64_t position, std::size_t frames) {
  if (frames == 0) return;
  for (InsertSlot& slot : slots) {
    if (!slot.enabled) continue;
    if (slot.lanes.empty()) {
      slot.processor->process(channels, 0, frames);
      continue;
    }
    // Splits the block so that automation can move within it: 100 frames run as 32, 32, 32 and 4.
    // `process` takes a start and an end within the block, not a length.
    for (std::size_t start = 0; start < frames; start += kParamStep) {
      for (const ParamLane& lane : slot.lanes) {
        float value = 0.0f;
        // When the lane yields no value, the parameter stays at what was last set.
        if (dsp::fill_values(lane.points, saturating_add(position, start), {&value, 1})) {
          slot.processor->set_param(lane.param, value);
        }
      }
      slot.processor->process(channels, start, std::min(start + kParamStep, frames));
    }
  }
}

void MixGraph::mix_block(std::uint64_t position, std::uint64_t frames,
                         std::span<const std::span<float>> out, std::size_t offset) {
  mix_graph_block(*this, false, position, frames, out, offset);
}

void MixGraph::mix_block_parallel(std::uint64_t position, std::uint64_t frames,
                                  std::span<const std::span<float>> out, std::size_t offset) {
  mix_graph_block(*this, true, position, frames, out, offset);
}

void MixGraph::reset() {
  auto reset_all = [](std::span<InsertSlot> slots) {
    // Disabled slots are reset as well, so none keeps old state.
    for (InsertSlot& slot : slots) slot.processor->reset();
  };
  for (TrackEntry& track : tracks) {
    reset_all(track.inserts);
    // `delay_index` can stay where it is: in a ring of zeros every starting place is alike.
    for (std::vector<float>& ring : track.delay_rings) std::ranges::fill(ring, 0.0f);
  }
  for (BusEntry& bus : buses) reset_all(bus.inserts);
  reset_all(master_inserts);
  duck_peak = 0.0f;
  duck_gate = 0.0f;
}

}  // namespace sound_app::engine
