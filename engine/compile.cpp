/*
 * Turns a session into a mix graph for one sample rate and block size. The session is checked and
 * its buses ordered, lookup tables are filled in a context shared by the helpers, missing clip
 * audio is made in parallel, and then tracks, buses and the master are built in turn. Outputs and
 * sends are stored as bus indices, so the tables must be complete before any strip is compiled.
 * Compiling clips also records which prepared copies are in use, and the last step drops this
 * session's others from the cache. A failure returns before that step.
 */
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/saturating.h"
#include "dsp/effects/effect_factory.h"
#include "engine/compiled_points.h"
#include "engine/frames.h"
#include "engine/levels.h"
#include "engine/mix_graph.h"
#include "engine/prepared_audio.h"

namespace sound_app::engine {
namespace {

using BusIndex = std::unordered_map<std::uint64_t, std::size_t>;

// What every part of one compilation needs to know.
struct CompileContext {
  // The context only borrows the session and the cache maps, so both must outlive the compilation
  // and the maps must stay locked throughout.
  const session::Session& session;
  audio::MediaCache::Maps& cache;
  std::uint32_t rate;
  std::uint64_t max_block;
  BusIndex bus_index;
  // Points into the session's media list, which must not change while the context is in use.
  std::unordered_map<std::uint64_t, const session::MediaRef*> media_by_id;
  // compile_clip adds the key of each sounding clip, and drop_unused_prepared reads the set once
  // all tracks are done.
  std::set<audio::PreparedKey> used_keys;

  std::uint64_t frames(std::uint64_t session_frames) const {
    return to_target_frames(session_frames, session.sample_rate, rate);
  }
  CompiledPoints points(const session::Automation& lane) const {
    return compile_points(lane, session.sample_rate, rate);
  }
};

ChannelBuffers zeroed_buffers(std::size_t count, std::uint64_t frames) {
  return ChannelBuffers(count, std::vector<float>(frames, 0.0f));
}

// A bus id missing from the index gives the same empty result as an output that is not a bus.
OutputIndex resolve_output(const session::Output& output, const BusIndex& bus_index) {
  if (!output.is_bus()) return std::nullopt;
  const auto found = bus_index.find(output.bus);
  if (found == bus_index.end()) return std::nullopt;
  return found->second;
}

// `silenced` starts the mute ramp at 0, so a track that is quiet from the first
// block does not fade out over it.
CompiledStrip compile_strip(const CompileContext& context, const session::Strip& strip,
                            bool silenced) {
  return {.volume_automation = context.points(strip.volume_automation),
          .pan_automation = context.points(strip.pan_automation),
          .volume_db = strip.volume_db,
          .pan = strip.pan,
          .mute_gain = silenced ? 0.0f : 1.0f,
          .mute = strip.mute,
          .solo = strip.solo,
          .pan_law = strip.pan_law};
}

std::vector<CompiledSend> compile_sends(const CompileContext& context,
                                        std::span<const session::Send> sends) {
  std::vector<CompiledSend> compiled;
  for (const session::Send& send : sends) {
    const auto bus = context.bus_index.find(send.bus);
    // A send whose bus is not in the index is left out, so the compiled list can be shorter than
    // the session's.
    if (bus == context.bus_index.end()) continue;
    compiled.push_back({context.points(send.automation), bus->second, send.level_db,
                        send.pre_fader});
  }
  return compiled;
}

std::uint64_t clip_offset(const session::Clip& clip, std::uint32_t decoded_rate,
                          std::uint32_t rate) {
  // The offset counts frames of the decoded media, not of the session, and must land in audio
  // already resampled and stretched. An offset of 44100 in 44100 Hz media, at a rate of 48000 and
  // a stretch of 1.5, becomes 72000. A decoded rate of 0 counts as 1 to avoid dividing by zero.
  const double frames = static_cast<double>(clip.offset) * static_cast<double>(rate) /
                        static_cast<double>(std::max<std::uint32_t>(decoded_rate, 1)) *
                        clip.stretch;
  return base::saturating_round<std::uint64_t>(frames);
}

// The decoded media of a clip that sounds; none for one that stays silent:
// muted, empty, or without decoded media.
const audio::SharedAudio* sounding_media(const CompileContext& context, const session::Clip& clip) {
  if (clip.muted || clip.length == 0) return nullptr;
  if (!context.media_by_id.contains(clip.media)) return nullptr;
  const auto decoded = context.cache.decoded.find(clip.media);
  if (decoded == context.cache.decoded.end() || !decoded->second) return nullptr;
  // The pointer leads into the cache's decoded map and is usable only while that entry stays
  // there.
  return &decoded->second;
}

// The key leaves out offset, gain and fades, so clips that differ only in those share one prepared
// copy.
audio::PreparedKey prepared_key(const CompileContext& context, const session::Clip& clip) {
  return {clip.media, context.rate, clip.stretch, clip.pitch_semitones};
}

// Makes the audio that the sounding clips need and the cache lacks, side by
// side on the pool. The results enter the cache in the order the clips first
// use them, up to the first failure, whose error is returned: what preparing
// clip after clip would have left.
std::expected<void, base::AudioError> prepare_sources(CompileContext& context) {
  // A job holds a bare pointer to the decoded audio; the cache entry keeps that audio alive until
  // the parallel work ends.
  struct Job {
    audio::PreparedKey key;
    const dsp::AudioBuffer* decoded = nullptr;
  };
  std::vector<Job> jobs;
  std::set<audio::PreparedKey> queued;
  for (const session::Track& track : context.session.tracks) {
    for (const session::Clip& clip : track.clips) {
      const audio::SharedAudio* decoded = sounding_media(context, clip);
      if (decoded == nullptr) continue;
      const audio::PreparedKey key = prepared_key(context, clip);
      // Skips clips that play the decoded audio as it is, copies already cached and keys an
      // earlier clip has queued. The insertion comes last, so the set holds only keys that become
      // jobs, and no copy is made twice.
      if (plays_decoded_audio(**decoded, key.sample_rate, key.stretch, key.pitch_semitones) ||
          context.cache.prepared.contains(key) || !queued.insert(key).second) {
        continue;
      }
      jobs.push_back({key, decoded->get()});
    }
  }
  // Each task writes only its own slot, so the workers need no lock; the cache is changed after
  // the loop, on the calling thread alone.
  std::vector<std::expected<audio::SharedAudio, base::AudioError>> made(jobs.size());
  tbb::parallel_for(std::size_t{0}, jobs.size(), [&](std::size_t i) {
    const audio::PreparedKey& key = jobs[i].key;
    made[i] = make_clip_audio(*jobs[i].decoded, key.sample_rate, key.stretch, key.pitch_semitones);
  });
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!made[i]) return std::unexpected(std::move(made[i].error()));
    context.cache.prepared.insert_or_assign(jobs[i].key, std::move(*made[i]));
  }
  return {};
}

// None for a clip that stays silent.
std::expected<std::optional<CompiledClip>, base::AudioError> compile_clip(
    CompileContext& context, const session::Clip& clip) {
  const audio::SharedAudio* decoded = sounding_media(context, clip);
  if (decoded == nullptr) return std::nullopt;

  auto source = prepare_clip_audio(context.cache, clip.media, *decoded, context.rate,
                                   clip.stretch, clip.pitch_semitones);
  if (!source) return std::unexpected(std::move(source.error()));
  // Without this entry drop_unused_prepared would throw the copy out of the cache, and the next
  // compile would have to make it again.
  context.used_keys.insert(prepared_key(context, clip));
  // Start, length and fades are session frames and convert by the session's rate, while the offset
  // goes by the media's own rate. The clip holds a share of its source, so the audio outlives its
  // cache entry.
  return CompiledClip{.fade_in_length = context.frames(clip.fade_in.length),
                      .fade_in_shape = clip.fade_in.shape,
                      .fade_out_length = context.frames(clip.fade_out.length),
                      .fade_out_shape = clip.fade_out.shape,
                      .source = std::move(*source),
                      .start = context.frames(clip.start),
                      .length = context.frames(clip.length),
                      .offset = clip_offset(clip, (*decoded)->sample_rate, context.rate),
                      .gain = db_to_gain(clip.gain_db)};
}

// Slots run one after another, so their latencies add up: enabled slots of 256 and 128 frames give
// 384. Disabled slots count as 0.
std::uint64_t chain_latency(std::span<const InsertSlot> slots) {
  std::uint64_t latency = 0;
  for (const InsertSlot& slot : slots) {
    if (slot.enabled) latency = saturating_add(latency, slot.processor->latency());
  }
  return latency;
}

// Clips come first, since one that fails ends the whole track. The channel count is settled before
// the inserts and buffers, which are both built for it.
std::expected<TrackEntry, base::AudioError> compile_track(CompileContext& context,
                                                          const session::Track& track,
                                                          bool any_solo) {
  TrackEntry entry;
  for (const session::Clip& clip : track.clips) {
    auto compiled = compile_clip(context, clip);
    if (!compiled) return std::unexpected(std::move(compiled.error()));
    // Silent clips compile to nothing and are left out, so a clip's index here need not match its
    // index in the session.
    if (*compiled) entry.clips.push_back(std::move(**compiled));
  }
  // mix_track_clips finds its clips by binary search and needs them ordered by start. The stable
  // sort keeps clips with equal starts in session order.
  std::ranges::stable_sort(entry.clips, {}, &CompiledClip::start);

  // The clip mixer writes to one or two channel buffers, so other counts are held to that range: 0
  // gives 1 and 6 gives 2.
  entry.channels = std::clamp<std::uint64_t>(track.channels, 1, 2);
  entry.inserts = MixGraph::compile_inserts(track.inserts, context.rate, entry.channels,
                                            context.session.sample_rate);
  entry.output = resolve_output(track.output, context.bus_index);
  // Mute wins over solo: a track that is both starts silent. When some track is soloed, those
  // without solo start silent too.
  const bool silenced = track.strip.mute || (any_solo && !track.strip.solo);
  entry.strip = compile_strip(context, track.strip, silenced);
  entry.sends = compile_sends(context, track.sends);
  if (track.ducks()) {
    entry.ducking = true;
    // The sign of the amount is ignored, so -12 and 12 both give a gain of about 0.25. From 144 dB
    // on the gain is exactly 0.
    const float amount = std::fabs(track.ducking->amount_db);
    entry.duck_gain = amount >= 144.0f ? 0.0f : std::pow(10.0f, -amount / 20.0f);
  }
  // The clip buffers follow the track's channel count, while the strip's output and the automation
  // buffers are two wide even for a mono track. All hold max_block frames, the longest block that
  // can be rendered into them.
  entry.channel_buffers = zeroed_buffers(entry.channels, context.max_block);
  entry.strip_out = zeroed_buffers(2, context.max_block);
  entry.automation = zeroed_buffers(2, context.max_block);
  for (const CompiledClip& clip : entry.clips) {
    // mix_track_clips relies on this being the true maximum: a smaller value would make its search
    // skip long clips that still sound.
    entry.longest_clip = std::max(entry.longest_clip, clip.length);
  }
  entry.id = track.id;
  entry.kind = track.kind;
  return entry;
}

// Buses are stereo whatever feeds them. A bus starts silent only through its own mute; soloed
// tracks do not affect it here.
BusEntry compile_bus(const CompileContext& context, const session::Bus& bus) {
  return {.output = resolve_output(bus.output, context.bus_index),
          .strip = compile_strip(context, bus.strip, bus.strip.mute),
          .sends = compile_sends(context, bus.sends),
          .inserts = MixGraph::compile_inserts(bus.inserts, context.rate, 2,
                                               context.session.sample_rate),
          .input = zeroed_buffers(2, context.max_block)};
}

// Drops the session's prepared copies at this graph's rate that it does not play;
// graphs that still play them keep their own shares. Copies at other rates stay:
// a mixdown at the session's rate must not throw away the playback graph's
// copies at the device's rate, which would be made again at its next compile.
void drop_unused_prepared(const CompileContext& context) {
  auto& prepared = context.cache.prepared;
  for (auto entry = prepared.begin(); entry != prepared.end();) {
    const bool ours = context.media_by_id.contains(entry->first.media_id) &&
                      entry->first.sample_rate == context.rate;
    if (ours && !context.used_keys.contains(entry->first)) {
      // erase gives the next entry, so each pass moves on exactly once and never uses an invalid
      // iterator.
      entry = prepared.erase(entry);
    } else {
      ++entry;
    }
  }
}

}  // namespace

// Lines the tracks up with the slowest insert chain by delaying the others by the difference.
// Chains of 512, 128 and 0 frames give a graph latency of 512 and delays of 0, 384 and 512.
void MixGraph::compensate_latency() {
  std::vector<std::uint64_t> own(tracks.size());
  latency = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    own[i] = chain_latency(tracks[i].inserts);
    latency = std::max(latency, own[i]);
  }
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    TrackEntry& track = tracks[i];
    // Old rings are dropped and the index goes back to 0, so a repeated call starts afresh. A
    // track that already has the full latency keeps no rings, which means no delay.
    track.delay_rings.clear();
    track.delay_index = 0;
    if (own[i] < latency) track.delay_rings = zeroed_buffers(track.channels, latency - own[i]);
  }
}

// A disabled insert still gets its processor and lanes, so slot indices match the order of the
// session's inserts.
std::vector<InsertSlot> MixGraph::compile_inserts(std::span<const session::Insert> inserts,
                                                  std::uint32_t sample_rate,
                                                  std::size_t channels,
                                                  std::uint32_t session_rate) {
  std::vector<InsertSlot> slots;
  slots.reserve(inserts.size());
  for (const session::Insert& insert : inserts) {
    InsertSlot slot;
    slot.processor = dsp::build_effect_processor(insert.effect, sample_rate, channels);
    slot.enabled = insert.enabled;
    for (const auto& [param, lane] : insert.automation) {
      // A parameter number too large for 32 bits becomes the largest one instead of wrapping onto
      // a low number; 2^32 would otherwise turn into 0.
      slot.lanes.push_back({static_cast<std::uint32_t>(std::min<std::uint64_t>(param, UINT32_MAX)),
                            compile_points(lane, session_rate, sample_rate)});
    }
    slots.push_back(std::move(slot));
  }
  return slots;
}

std::expected<MixGraph, base::AudioError> MixGraph::compile(const session::Session& session,
                                                            audio::MediaCache::Maps& cache,
                                                            std::uint32_t sample_rate,
                                                            std::uint64_t max_block) {
  // The standard limits: 32 effects per rack and 16 sends per strip, the ones the
  // editor holds a session to, so every session it accepts also plays.
  if (auto valid = session.validate(session::SessionLimits{}); !valid) {
    return std::unexpected(std::move(valid.error()));
  }
  // Ordering the buses can fail, and doing it here ends the compile before any audio is prepared
  // or the cache is touched.
  auto order = session::Session::bus_order(session.buses);
  if (!order) return std::unexpected(std::move(order.error()));

  CompileContext context{session, cache, sample_rate, max_block, {}, {}, {}};
  // The index is the position in the session's bus list. The graph's buses are built in that same
  // order below, so the stored outputs and sends point at the right entries; the order for
  // processing is kept apart in bus_order.
  for (std::size_t i = 0; i < session.buses.size(); ++i) {
    context.bus_index.emplace(session.buses[i].id, i);
  }
  for (const session::MediaRef& ref : session.media) context.media_by_id.emplace(ref.id, &ref);

  // The media table must be filled by now: sounding_media treats a clip whose media is not in it
  // as silent, and its audio would not be prepared.
  if (auto prepared = prepare_sources(context); !prepared) {
    return std::unexpected(std::move(prepared.error()));
  }

  MixGraph graph;
  graph.bus_order = std::move(*order);
  // Worked out before the first track is compiled, because the starting mute gain of each track
  // depends on the solo state of all of them.
  graph.any_solo = std::ranges::any_of(session.tracks,
                                       [](const session::Track& t) { return t.strip.solo; });
  graph.tracks.reserve(session.tracks.size());
  for (const session::Track& track : session.tracks) {
    auto entry = compile_track(context, track, graph.any_solo);
    if (!entry) return std::unexpected(std::move(entry.error()));
    graph.tracks.push_back(std::move(*entry));
  }
  // Runs after the last track is in, since the delay of each depends on the longest chain among
  // them.
  graph.compensate_latency();
  graph.buses.reserve(session.buses.size());
  for (const session::Bus& bus : session.buses) graph.buses.push_back(compile_bus(context, bus));

  // One meter for each track and bus plus one for the master, as many as strip_refs lists: 3
  // tracks and 2 buses give 6.
  graph.meters = std::make_shared<StripMeters>(graph.tracks.size() + graph.buses.size() + 1);
  graph.length = context.frames(session.length());
  graph.master = compile_strip(context, session.master, session.master.mute);
  graph.master_inserts =
      compile_inserts(session.master_inserts, sample_rate, 2, session.sample_rate);
  // The working buffers get their full size here, so that rendering, which must not allocate,
  // finds them ready.
  graph.master_input = zeroed_buffers(2, max_block);
  graph.strip_out = zeroed_buffers(2, max_block);
  graph.volume_values.assign(max_block, 0.0f);
  graph.pan_values.assign(max_block, 0.0f);
  graph.duck_envelope.assign(max_block, 0.0f);
  graph.max_block = max_block;
  graph.sample_rate = sample_rate;
  // Must follow the compiling of all tracks, when used_keys is complete; any earlier and copies
  // this graph plays would be dropped.
  drop_unused_prepared(context);
  return graph;
}

std::expected<MixGraph, base::AudioError> compile_session_graph(const session::Session& session,
                                                                audio::MediaCache& cache,
                                                                std::uint32_t sample_rate) {
  // The lock is held until the graph is built, because the compilation keeps references into the
  // maps. Clips hold their own shares of the audio, so the graph does not need the lock
  // afterwards.
  auto locked = cache.lock();
  return MixGraph::compile(session, *locked, sample_rate, 1024);
}

// Lists tracks, then buses, then the master, marked 0, 1 and 2; the master has no id. Two tracks
// and one bus give the marks 0, 0, 1, 2. The buses must be those of the session the tracks came
// from, or the list will not match the graph.
std::vector<StripRef> strip_refs(std::span<const TrackEntry> tracks,
                                 const session::SharedList<session::Bus>& buses) {
  std::vector<StripRef> refs;
  refs.reserve(tracks.size() + buses.size() + 1);
  for (const TrackEntry& track : tracks) refs.push_back({0, track.id});
  for (const session::Bus& bus : buses) refs.push_back({1, bus.id});
  refs.push_back({2, std::nullopt});
  return refs;
}

}  // namespace sound_app::engine
