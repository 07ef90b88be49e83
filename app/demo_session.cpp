/*
 * Synthesises six sounds, writes each as a WAV and assembles a session whose clips point at those
 * files. `write_demo_session` calls `build_demo_session`, which puts each sound through
 * `write_demo_wav` and then `add_demo_sound`. The session file is written last, once the sounds it
 * names are on disk. Failures travel up as plain strings, except a failed voice, which becomes an
 * empty sound.
 */
#include "app/demo_session.h"

#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "audio/export/export_to_file.h"
#include "document/document.h"
#include "document/document_value.h"
#include "document/edits/session_edits.h"
#include "document/session_file/write_session_file.h"
#include "dsp/offline/demo_voice.h"
#include "texts/lookup.h"

namespace sound_app::app {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr std::uint32_t kRate = 48000;

dsp::AudioBuffer mono(std::vector<float> samples) {
  dsp::AudioBuffer buffer;
  buffer.sample_rate = kRate;
  buffer.channels.push_back(std::move(samples));
  return buffer;
}

// `name` gives the WAV its file name and, through the path's stem, the clip its name; it is only a
// view, so its text must outlive the row.
struct DemoSound {
  std::string_view name;
  dsp::AudioBuffer sound;
  std::size_t track;
  float start_seconds;
};

}  // namespace

DemoWriters program_demo_writers() {
  return DemoWriters{
      .export_to_file =
          [](const dsp::AudioBuffer& buffer, const audio::ExportFormat& format, const audio::ExportMetadata& metadata,
             std::span<const audio::CarriedChunk> carried, const std::filesystem::path& target) {
            return audio::export_to_file(buffer, format, metadata, carried, target);
          },
      .write_session_file = document::write_session_file,
      .synth_demo_voice = dsp::synth_demo_voice,
  };
}

dsp::AudioBuffer demo_music_bed() {
  constexpr std::size_t kFrames = 1152000;
  constexpr float kChords[4][3] = {
      {220.0f, 277.2f, 329.6f}, {196.0f, 246.9f, 293.7f}, {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 329.6f}};
  std::vector<float> left(kFrames);
  std::vector<float> right(kFrames);
  for (std::size_t n = 0; n < kFrames; ++n) {
    const float t = static_cast<float>(n) / static_cast<float>(kRate);
    // Moves to the next chord every 2 s and wraps after four: at t = 5 s, 5 * 0.5 = 2.5 truncates
    // to 2, the chord on 174.6 Hz. The 24 s hold three rounds.
    const auto k = static_cast<std::size_t>(std::trunc(t * 0.5f)) % 4;
    const float* chord = kChords[k];
    const float s = std::sin(kTwoPi * chord[0] * t) + std::sin(kTwoPi * chord[1] * t + 1.0f) +
                    std::sin(kTwoPi * chord[2] * t + 2.0f);
    // Swings between 0.6 and 1.0, peaking midway through each second. With three sines of at most
    // 1 each, the left channel stays within 0.08 * 3 = 0.24.
    const float envelope = 0.6f + 0.4f * std::fabs(std::sin(kPi * t));
    left[n] = 0.08f * envelope * s;
    right[n] = 0.072f * envelope * s;
  }
  dsp::AudioBuffer buffer = mono(std::move(left));
  buffer.channels.push_back(std::move(right));
  return buffer;
}

dsp::AudioBuffer demo_sweep() {
  constexpr std::size_t kFrames = 72000;
  std::vector<float> samples(kFrames);
  float phase = 0.0f;
  for (std::size_t n = 0; n < kFrames; ++n) {
    const float t = static_cast<float>(n) / static_cast<float>(kFrames);
    // Sums the frequency sample by sample, in cycles, so the pitch glides without phase jumps. `t`
    // runs from 0 to 1 over the sound, not in seconds: halfway, the pitch is 200 + 1800 * 0.25 =
    // 650 Hz.
    phase += (200.0f + 1800.0f * t * t) / static_cast<float>(kRate);
    samples[n] = 0.2f * std::sin(kPi * t) * std::sin(kTwoPi * phase);
  }
  return mono(std::move(samples));
}

dsp::AudioBuffer demo_chime() {
  constexpr std::size_t kFrames = 96000;
  std::vector<float> samples(kFrames);
  for (std::size_t n = 0; n < kFrames; ++n) {
    const float t = static_cast<float>(n) / static_cast<float>(kRate);
    // Each note is a fundamental with a quieter partial at 2.76 times its frequency: 880 * 2.76 =
    // 2428.8, and 660 * 2.76 = 1821.6 below.
    const float a = std::exp(-4.0f * t) *
                    (std::sin(kTwoPi * 880.0f * t) + 0.4f * std::sin(kTwoPi * 2428.8f * t));
    float b = 0.0f;
    if (t >= 0.6f) {
      // Restarting the time at zero lets the second note begin at a zero crossing, while the first
      // still rings at exp(-2.4), about 0.09 of its strength.
      const float u = t - 0.6f;
      b = std::exp(-4.0f * u) * (std::sin(kTwoPi * 660.0f * u) + 0.4f * std::sin(kTwoPi * 1821.6f * u));
    }
    samples[n] = 0.2f * (a + b);
  }
  return mono(std::move(samples));
}

std::expected<std::filesystem::path, std::string> write_demo_wav(const std::filesystem::path& folder,
                                                                 std::string_view file_name,
                                                                 const dsp::AudioBuffer& sound,
                                                                 const DemoWriters& writers) {
  const std::filesystem::path path = folder / std::filesystem::path(std::string(file_name));
  audio::ExportMetadata metadata;
  metadata.dither = true;
  const auto written = writers.export_to_file(
      sound, audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}, metadata, {}, path);
  if (!written) {
    return std::unexpected(written.error().message());
  }
  return path;
}

std::expected<void, std::string> add_demo_sound(session::Session& session, std::size_t track_index,
                                                const std::filesystem::path& path,
                                                const dsp::AudioBuffer& sound, float start_seconds) {
  // Id 0 is never used here, and the counter moves on at once, so the number is spent even when
  // making the medium fails.
  const std::uint64_t media_id = std::max<std::uint64_t>(session.next_id, 1);
  session.next_id = media_id + 1;
  auto media = session::MediaRef::for_file(media_id, path, std::nullopt);
  if (!media) {
    return std::unexpected(media.error().message());
  }
  media->sample_rate = sound.sample_rate;
  media->channels = sound.channels.size();
  media->frames = sound.frames();
  // The clip must refer to the id `add_media` returns, which is not assumed to equal `media_id`.
  const std::uint64_t used_id = document::add_media(session, std::move(*media));
  const float start = std::trunc(start_seconds * static_cast<float>(kRate));
  // A negative float has no valid unsigned conversion, so a start that is negative, or NaN,
  // becomes frame 0; 7.5 s gives 7.5 * 48000 = 360000.
  const auto start_frame = start > 0.0f ? static_cast<std::uint64_t>(start) : std::uint64_t{0};
  if (!document::add_clip(session, track_index, used_id, path.stem().string(), start_frame, sound.frames())) {
    return std::unexpected(std::string("the clip did not fit"));
  }
  return {};
}

std::expected<session::Session, std::string> build_demo_session(const std::filesystem::path& folder,
                                                                const DemoWriters& writers) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return std::unexpected(fmt::format("{}: {}", folder.string(), error.message()));
  }
  // A voice that cannot be made becomes a zero-length mono buffer, so the remaining sounds are
  // still built.
  const auto voice = [&writers](std::uint32_t seed, double seconds, float pitch) {
    auto made = writers.synth_demo_voice(seed, seconds, pitch);
    return made ? std::move(*made) : dsp::AudioBuffer::silent(kRate, 1, 0);
  };
  const l10n::EditorTexts& texts = l10n::texts<l10n::EditorTexts>();
  std::vector<DemoSound> sounds;
  // Each row gives name, sound, track index and start in seconds. The requested lengths interlock:
  // the welcome ends at 1 + 6 = 7 s, the sweep fills 7.5 to 9 s, the host starts at 9 s, and the
  // guest at 15 s overlaps the host's last two seconds. The names must differ, or one WAV would
  // overwrite another.
  sounds.push_back({texts.welcome, voice(7, 6.0, 120.0f), 0, 1.0f});
  sounds.push_back({texts.track_name_host, voice(11, 8.0, 115.0f), 0, 9.0f});
  sounds.push_back({texts.track_name_guest, voice(23, 9.0, 210.0f), 1, 15.0f});
  sounds.push_back({texts.track_kind_music, demo_music_bed(), 2, 0.0f});
  sounds.push_back({texts.transition, demo_sweep(), 3, 7.5f});
  sounds.push_back({texts.track_kind_effects, demo_chime(), 3, 0.0f});

  session::Session session = document::podcast_template(kRate);
  for (const DemoSound& sound : sounds) {
    const auto path = write_demo_wav(folder, fmt::format("{}.wav", sound.name), sound.sound, writers);
    if (!path) {
      return std::unexpected(path.error());
    }
    if (auto added = add_demo_sound(session, sound.track, *path, sound.sound, sound.start_seconds); !added) {
      return std::unexpected(added.error());
    }
  }
  if (!session.tracks.empty()) {
    document::add_compressor_insert(session, session.tracks.front().id);
  }
  // Marker positions are frames at 48 kHz and repeat the starts above: 48000 is 1 s, 432000 is 9 s
  // and 360000 is 7.5 s, so moving a sound means moving its marker too.
  session.markers = session::SharedList<session::Marker>(std::vector<session::Marker>{
      {std::string(texts.welcome), 48000, 0, ""},
      {std::string(texts.marker_name_interview), 432000, 0, ""},
      {std::string(texts.transition), 360000, 0, ""},
  });
  return session;
}

std::expected<std::filesystem::path, std::string> write_demo_session(const std::filesystem::path& folder,
                                                                     const DemoWriters& writers) {
  auto session = build_demo_session(folder, writers);
  if (!session) {
    return std::unexpected(session.error());
  }
  const std::filesystem::path path =
      folder / fmt::format("{}.zsound", l10n::texts<l10n::EditorTexts>().demo_session_title);
  const document::Document document{.metadata = session::Json::object(), .picture = std::nullopt,
                                    .body = std::move(*session)};
  const auto value = document::document_to_value(document, document::CarriedContainer{});
  if (!value) {
    return std::unexpected(value.error().text());
  }
  if (const auto written = writers.write_session_file(path, *value, false, base::system_clock()); !written) {
    return std::unexpected(written.error().display());
  }
  return path;
}

}  // namespace sound_app::app
