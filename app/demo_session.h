#pragma once

// The demo session: a podcast-like multitrack session of synthesised sounds,
// written as 24-bit WAV files beside a session file. The self test mixes it
// and reopens it; the editor's "open demo" command creates it for the user.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "audio/export/export_metadata.h"
#include "audio/export_format.h"
#include "audio/wav_metadata.h"
#include "base/audio_error.h"
#include "base/clock.h"
#include "document/container_data.h"
#include "document/session_file/project_file_error.h"
#include "dsp/audio_buffer.h"
#include "session/session.h"

namespace sound_app::app {

// The operations that write and synthesise, so that tests run on fakes.
struct DemoWriters {
  std::function<std::expected<void, base::AudioError>(
      const dsp::AudioBuffer&, const audio::ExportFormat&, const audio::ExportMetadata&,
      std::span<const audio::CarriedChunk>, const std::filesystem::path&)>
      export_to_file;
  std::function<std::expected<void, document::ProjectFileError>(
      const std::filesystem::path&, const document::ContainerData&, bool, const base::Clock&)>
      write_session_file;
  std::function<std::expected<dsp::AudioBuffer, base::AudioError>(std::uint32_t, double, float)>
      synth_demo_voice;
};

// The program's own writers and voice synthesis.
DemoWriters program_demo_writers();

// 24 s of stereo chords, 0.08 (left) and 0.072 (right) times a swelling envelope.
dsp::AudioBuffer demo_music_bed();
// 1.5 s, mono, rising from 200 Hz to 2000 Hz while it swells and fades once.
dsp::AudioBuffer demo_sweep();
// 2 s, mono: a decaying 880 Hz note, then from 0.6 s a 660 Hz one.
dsp::AudioBuffer demo_chime();

// Writes the sound as a 24-bit WAV named `file_name` into the folder.
[[nodiscard]] std::expected<std::filesystem::path, std::string> write_demo_wav(
    const std::filesystem::path& folder, std::string_view file_name, const dsp::AudioBuffer& sound,
    const DemoWriters& writers);

// Adds the file as a medium and places it as a clip on the track at `start_seconds`;
// "the clip did not fit" when there is no such track.
[[nodiscard]] std::expected<void, std::string> add_demo_sound(
    session::Session& session, std::size_t track_index, const std::filesystem::path& path,
    const dsp::AudioBuffer& sound, float start_seconds);

// Writes the six sounds into the folder (made when missing) and returns the
// session that plays them. The first failure ends the build with its text;
// files already written stay.
[[nodiscard]] std::expected<session::Session, std::string> build_demo_session(
    const std::filesystem::path& folder, const DemoWriters& writers);

// Builds the session in the folder and writes it beside its sounds as
// "{demo title}.zsound"; the file's path.
[[nodiscard]] std::expected<std::filesystem::path, std::string> write_demo_session(
    const std::filesystem::path& folder, const DemoWriters& writers);

}  // namespace sound_app::app
