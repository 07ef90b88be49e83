#pragma once

// The whole-document jobs that run in the background: mixing a session down, exporting a
// document (with its stems and a marker list beside it), measuring a mix, analysing a file and
// making the demo session. Each gets copies or shared read-only values, never a tab.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/export/export_metadata.h"
#include "audio/export/write_progress.h"
#include "audio/export_format.h"
#include "audio/media_cache.h"
#include "base/audio_error.h"
#include "document/history/document_tab.h"
#include "dsp/analysis/loudness_report.h"
#include "dsp/audio_buffer.h"
#include "engine/render.h"
#include "session/session.h"

namespace sound_app::editor {

struct ExportRequest {
  std::optional<session::LoudnessTarget> loudness_target;
  std::string title;
  std::string artist;
  std::string album;
  std::string comment;
  std::optional<audio::Picture> picture;
  std::vector<session::Marker> markers;
  audio::ExportFormat format;
  bool stems = false;
  bool marker_list = false;
  bool chapters = false;
};

// What an export renders: a single file's shared audio, or a session with its media.
struct SessionSource {
  session::Session session;
  std::shared_ptr<audio::MediaCache> media;
};
using ExportSource = std::variant<std::shared_ptr<const dsp::AudioBuffer>, SessionSource>;

using WrittenPaths = std::expected<std::vector<std::filesystem::path>, base::AudioError>;

// `path` when nothing is there, else the first of "{stem} 2", "{stem} 3"... that is free.
std::filesystem::path free_path(const std::filesystem::path& path);

// Writes the buffer (dithered) and, when asked and there are markers, the marker list beside it
// as "{stem}.txt" (or its free name); a failing list keeps the audio and is an Io error.
// `progress` is told how far the audio is written.
[[nodiscard]] WrittenPaths export_with_marker_list(const ExportRequest& request, const dsp::AudioBuffer& buffer,
                                                   const std::filesystem::path& path,
                                                   const audio::WriteProgress& progress = {});

// A track name as a stem's name: all but letters and digits of any script, spaces and "-"
// become "_".
std::string stem_name(std::string_view track_name);

// The export: the main file (and its list), then with the stems flag one file per session
// track in track order, each under its free name. The first error ends it; files written stay.
// `progress` goes from 0 to 1 over the writing of a single file, or over a session's mix (its
// first half, with stems, and the tracks the second).
[[nodiscard]] WrittenPaths export_job(const ExportRequest& request, const std::filesystem::path& path,
                                      const ExportSource& source, const engine::RenderProgress& progress = {});

[[nodiscard]] std::expected<dsp::AudioBuffer, base::AudioError> mix_job(const session::Session& session,
                                                                        audio::MediaCache& media);

[[nodiscard]] std::expected<dsp::LoudnessReport, base::AudioError> session_loudness_job(
    const session::Session& session, audio::MediaCache& media);

using SpectrumFunction =
    std::function<std::expected<std::vector<float>, base::AudioError>(const dsp::ChannelList&, std::size_t)>;
inline constexpr std::size_t kAnalysisFftSize = 4096;
// The loudness of frames start..end and their spectrum, which is empty when it cannot be
// computed.
[[nodiscard]] std::expected<document::FileAnalysis, base::AudioError> analysis_job(
    const dsp::AudioBuffer& audio, std::uint64_t start, std::uint64_t end, const SpectrumFunction& spectrum);

// Writes the demo session into a folder; the session file's path or why it failed.
using DemoMaker = std::function<std::expected<std::filesystem::path, std::string>(const std::filesystem::path&)>;
// The demo session in `folder`: the file there when it opens, else made anew.
[[nodiscard]] std::expected<std::filesystem::path, std::string> demo_session_job(const std::filesystem::path& folder,
                                                                                 const DemoMaker& make);

}  // namespace sound_app::editor
