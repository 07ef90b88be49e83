/*
 * Builds the small, predictable documents that the tests compare and edit. Samples go through
 * sound_file and file_document into a document with empty metadata and no picture. Clips go into
 * tracks and tracks into small_session, which gives a bare session that a test wraps in a document
 * itself. file_of and session_of then reach into the document's body.
 */
#pragma once

// Small documents for the history and edit tests.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "dsp/audio_buffer.h"

namespace sound_app::document::testing {

// `channels` channels of `frames` samples, sample i of channel c = c * 1000 + i.
inline dsp::AudioBuffer ramp_audio(std::size_t channels, std::size_t frames,
                                   std::uint32_t sample_rate = 48000) {
  dsp::AudioBuffer audio;
  audio.sample_rate = sample_rate;
  for (std::size_t c = 0; c < channels; ++c) {
    auto& channel = audio.channels.emplace_back(frames);
    // Channel 1, sample 5 is 1005. Past 1000 frames the channels overlap in value: sample 1000 of
    // channel 0 equals sample 0 of channel 1.
    for (std::size_t i = 0; i < frames; ++i) channel[i] = static_cast<float>(c * 1000 + i);
  }
  return audio;
}

inline session::Marker marker(std::uint64_t start, std::uint64_t length = 0,
                              std::string name = "m") {
  session::Marker m;
  m.name = std::move(name);
  m.start = start;
  m.length = length;
  return m;
}

inline SoundFile sound_file(dsp::AudioBuffer audio, std::vector<session::Marker> markers = {}) {
  return SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(audio)),
                   std::make_shared<const std::vector<session::Marker>>(std::move(markers))};
}

inline Document file_document(dsp::AudioBuffer audio, std::vector<session::Marker> markers = {}) {
  return Document{session::Json::object(), std::nullopt,
                  sound_file(std::move(audio), std::move(markers))};
}

// `frames` frames of 48 kHz stereo noise, every block of the document distinct.
inline Document random_stereo_document(std::size_t frames) {
  // The fixed seed makes the noise repeat from run to run, so a failing test can be reproduced.
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  dsp::AudioBuffer audio;
  audio.sample_rate = 48000;
  audio.channels.assign(2, std::vector<float>(frames));
  for (auto& channel : audio.channels) {
    for (float& value : channel) value = sample(generator);
  }
  return file_document(std::move(audio));
}

// Media defaults to 1, the id of the one media entry in small_session.
inline session::Clip clip(std::uint64_t id, std::uint64_t start, std::uint64_t length,
                          std::uint64_t media = 1) {
  session::Clip c;
  c.id = id;
  c.media = media;
  c.start = start;
  c.length = length;
  return c;
}

inline session::Track track(std::uint64_t id, std::vector<session::Clip> clips = {}) {
  session::Track t;
  t.id = id;
  t.name = "Track";
  t.clips = session::SharedList<session::Clip>(std::move(clips));
  return t;
}

// A session at 48 kHz with media 1 and two tracks of two clips each.
inline session::Session small_session() {
  session::Session session = session::Session::create(48000);
  session::MediaRef media;
  media.id = 1;
  media.path = "/media/voice.wav";
  media.sample_rate = 48000;
  media.channels = 1;
  media.frames = 480000;
  session.media.push_back(media);
  session.tracks.push_back(track(2, {clip(4, 0, 1000), clip(5, 2000, 1000)}));
  session.tracks.push_back(track(3, {clip(6, 0, 500), clip(7, 4000, 500)}));
  session.markers.push_back(marker(100));
  // Media 1, tracks 2 and 3 and clips 4 to 7 are numbered by hand above, so 8 is the first free
  // id.
  session.next_id = 8;
  return session;
}

// std::get throws std::bad_variant_access when the body holds the other kind, so a test must know
// what it built.
inline const SoundFile& file_of(const Document& document) {
  return std::get<SoundFile>(document.body);
}
inline SoundFile& file_of(Document& document) { return std::get<SoundFile>(document.body); }
inline session::Session& session_of(Document& document) {
  return std::get<session::Session>(document.body);
}

}  // namespace sound_app::document::testing
