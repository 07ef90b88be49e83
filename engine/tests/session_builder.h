/*
 * Builds a session and the matching cache of decoded audio, then compiles both into a MixGraph for
 * the tests to run. Media come before the clips that use them, since a clip refers to its media by
 * id, and a clip needs its track's position. Buses are likewise addressed by id in sends and
 * outputs but edited by position. The free function mix then runs a compiled graph block by block
 * into two buffers.
 */
#pragma once

// Small sessions for the engine tests: media put straight into a cache's maps,
// tracks and clips built field by field.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "audio/media_cache.h"
#include "dsp/audio_buffer.h"
#include "engine/mix_graph.h"
#include "session/session.h"

namespace sound_app::engine::testing {

struct SessionBuilder {
  session::Session session = session::Session::create(48000);
  audio::MediaCache::Maps cache;
  // One counter serves media, tracks, buses and clips, so no two of them share an id.
  std::uint64_t next_id = 1000;

  explicit SessionBuilder(std::uint32_t rate = 48000) : session(session::Session::create(rate)) {}

  // A media entry with its decoded audio in the cache.
  std::uint64_t add_media(dsp::ChannelList channels, std::uint32_t rate) {
    const std::uint64_t id = next_id++;
    session::MediaRef ref;
    ref.id = id;
    ref.path = "/media/" + std::to_string(id) + ".wav";
    ref.sample_rate = rate;
    // The channel and frame counts must be read before the channels are moved into the cache
    // below.
    ref.channels = channels.size();
    ref.frames = channels.empty() ? 0 : channels[0].size();
    session.media.push_back(std::move(ref));
    cache.decoded[id] = std::make_shared<const dsp::AudioBuffer>(
        dsp::AudioBuffer{std::move(channels), rate});
    return id;
  }

  // A track's position in the session.
  std::size_t add_track(std::uint64_t channels = 1,
                        session::TrackKind kind = session::TrackKind::Other) {
    session::Track track;
    track.id = next_id++;
    track.channels = channels;
    track.kind = kind;
    session.tracks.push_back(std::move(track));
    return session.tracks.size() - 1;
  }
  session::Track& track(std::size_t index) { return session.tracks.edit(index); }

  std::uint64_t add_bus() {
    session::Bus bus;
    bus.id = next_id++;
    session.buses.push_back(std::move(bus));
    return session.buses.back().id;
  }
  session::Bus& bus(std::size_t index) { return session.buses.edit(index); }

  session::Clip& add_clip(std::size_t track_index, std::uint64_t media, std::uint64_t start,
                          std::uint64_t length) {
    session::Clip clip;
    clip.id = next_id++;
    clip.media = media;
    clip.start = start;
    clip.length = length;
    // Clips start without fades, so a test hears one only if it sets it.
    clip.fade_in.length = 0;
    clip.fade_out.length = 0;
    session::Track& owner = track(track_index);
    owner.clips.push_back(std::move(clip));
    // The clip was moved into the track, so the caller gets a reference to the stored one and can
    // go on changing its fields.
    return owner.clips.edit(owner.clips.size() - 1);
  }

  // A rate of 0 means the session's own. A failed compile is thrown, which fails the test with the
  // error's message.
  MixGraph compile(std::uint32_t rate = 0, std::uint64_t max_block = 1024) {
    auto graph = MixGraph::compile(session, cache, rate == 0 ? session.sample_rate : rate, max_block);
    if (!graph) throw std::runtime_error(graph.error().message());
    return std::move(*graph);
  }
};

// Mixes `frames` frames from `position` in blocks of the graph's max block.
inline std::array<std::vector<float>, 2> mix(MixGraph& graph, std::uint64_t position,
                                             std::size_t frames) {
  std::array<std::vector<float>, 2> out{std::vector<float>(frames), std::vector<float>(frames)};
  const std::array<std::span<float>, 2> spans{out[0], out[1]};
  // Here position is the place in the session and done the place in the output. With a maximum of
  // 1024, 2500 frames are mixed as 1024, 1024 and 452.
  for (std::size_t done = 0; done < frames; done += graph.max_block) {
    graph.mix_block(position + done, std::min<std::size_t>(graph.max_block, frames - done), spans,
                    done);
  }
  return out;
}

inline std::vector<float> constant(std::size_t frames, float value) {
  return std::vector<float>(frames, value);
}

}  // namespace sound_app::engine::testing
