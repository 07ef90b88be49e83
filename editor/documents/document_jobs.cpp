/*
 * Does the work behind the editor's export, mix, loudness, analysis and demo commands, without
 * touching the editor or its tabs. Callers pass in the session, audio, media cache and progress
 * callback, and get a result or an error back. An export writes the main file first, then its
 * marker list, then the stems, and collects the paths in that order.
 */
#include "editor/documents/document_jobs.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "audio/export/export_presets.h"
#include "audio/export/export_to_file.h"
#include "audio/marker_text.h"
#include "base/atomic_file.h"
#include "base/sibling_paths.h"
#include "document/session_file/open_session_file.h"
#include "dsp/analysis/spectrum.h"
#include "dsp/offline/loudness_match.h"
#include "editor/routing/export_progress.h"
#include "texts/lookup.h"

namespace sound_app::editor {

namespace fs = std::filesystem;

namespace {

audio::ExportMetadata metadata_of(const ExportRequest& request) {
  return {request.title,   request.artist, request.album, request.comment, request.picture,
          request.markers, /*dither=*/true, request.chapters};
}

// The request of one stem: the format, tags and picture, nothing else.
ExportRequest stem_request(const ExportRequest& request) {
  // The marker fields keep their defaults, so no stem gets a marker list and each one yields a
  // single file.
  ExportRequest stem;
  stem.format = request.format;
  stem.title = request.title;
  stem.artist = request.artist;
  stem.album = request.album;
  stem.comment = request.comment;
  stem.picture = request.picture;
  return stem;
}

// Letters and digits of any script, by the system's UTF-8 character classes.
bool letter_or_digit(char32_t c) {
  // The locale is created on the first call and kept for the life of the process. If the system
  // has none of that name, only ASCII letters and digits pass.
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return utf8 != nullptr && ::iswalnum_l(static_cast<wint_t>(c), utf8) != 0;
}

// The code point starting at `at` and its length in bytes; an invalid byte is one unit of its own.
std::pair<char32_t, std::size_t> next_code_point(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length, and 0 marks a byte that cannot start a character.
  // For C3 A9 the length is 2, the lead keeps 3, and 3 × 64 + 0x29 gives U+00E9.
  const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
  // A sequence cut off by the end of the text is treated like an invalid byte. The length returned
  // is at least 1, so a loop over the text always advances.
  if (length == 0 || at + length > text.size()) return {0xfffd, 1};
  char32_t c = length == 1 ? byte : byte & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto follow = static_cast<unsigned char>(text[at + i]);
    if ((follow & 0xc0) != 0x80) return {0xfffd, 1};
    c = (c << 6) | (follow & 0x3f);
  }
  return {c, length};
}

// Gives back a reference to the argument or to the static fallback. A temporary passed in lives
// only to the end of the calling expression, so the result may be handed on within that call but
// not kept.
const engine::RenderProgress& or_keep_going(const engine::RenderProgress& progress) {
  static const engine::RenderProgress keep_going = [](float) { return true; };
  return progress ? progress : keep_going;
}

}  // namespace

fs::path free_path(const fs::path& path) {
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling link also counts as taken.
  if (!fs::exists(fs::symlink_status(path, error))) return path;
  const std::string extension = path.extension().string();
  // Counting starts at 2: when "a.wav" exists, "a 2.wav" is tried, then "a 3.wav".
  for (unsigned n = 2;; ++n) {
    fs::path candidate = path.parent_path() / (path.stem().string() + " " + std::to_string(n) + extension);
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
  }
}

// Writes the audio and, if asked for and there are markers, a text list beside it. The audio goes
// to exactly `path`, while the list takes a free name so that an existing text file is kept.
WrittenPaths export_with_marker_list(const ExportRequest& request, const dsp::AudioBuffer& buffer,
                                     const fs::path& path, const audio::WriteProgress& progress) {
  if (auto exported = audio::export_to_file(buffer, request.format, metadata_of(request), {}, path, progress);
      !exported) {
    return std::unexpected(std::move(exported.error()));
  }
  std::vector<fs::path> written = {path};
  if (!request.marker_list || request.markers.empty()) return written;
  const fs::path list = free_path(base::path_with_suffix(path, "", "txt"));
  const std::string text = audio::MarkerText::export_list(request.markers, buffer.sample_rate);
  auto stored = base::replace_file_atomically(
      list,
      [&](base::File& file) -> std::expected<void, base::IoError> {
        return file.write_all(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      },
      false);
  // A failed list makes the whole call fail, though the audio file is already on disk by then.
  if (!stored) return std::unexpected(base::AudioError(std::move(stored.error())));
  written.push_back(list);
  return written;
}

// Makes a track name fit for a file name by replacing each other character with one underscore:
// "Bass/DI" becomes "Bass_DI", so a slash cannot add a folder. Kept characters are copied as their
// original bytes.
std::string stem_name(std::string_view track_name) {
  std::string name;
  for (std::size_t at = 0; at < track_name.size();) {
    const auto [c, length] = next_code_point(track_name, at);
    if (letter_or_digit(c) || c == ' ' || c == '-') {
      name.append(track_name.substr(at, length));
    } else {
      name += '_';
    }
    at += length;
  }
  return name;
}

namespace {

WrittenPaths export_stems(const ExportRequest& request, const fs::path& path, const SessionSource& source,
                          const engine::RenderProgress& progress, std::vector<fs::path> written) {
  auto maps = source.media->lock();
  std::uint64_t length = 0;
  for (const session::Track& track : source.session.tracks) {
    // The end of the last clip of any track. Each stem is rendered from 0 to this point, so all
    // stems are equally long and line up when laid together.
    for (const session::Clip& clip : track.clips) length = std::max(length, clip.start + clip.length);
  }
  const std::size_t tracks = source.session.tracks.size();
  std::vector<dsp::AudioBuffer> stems;
  for (std::size_t i = 0; i < tracks; ++i) {
    // The copy keeps the rest of the session and swaps its tracks for this single one. Mute and
    // solo are cleared so that a silenced track still sounds in its own stem.
    session::Session alone = source.session;
    session::Track track = source.session.tracks[i];
    track.strip.mute = false;
    track.strip.solo = false;
    alone.tracks = session::SharedList<session::Track>({std::move(track)});
    engine::RenderOptions options;
    options.range = std::pair<std::uint64_t, std::uint64_t>{0, length};
    auto rendered = engine::render_session_range(alone, *maps, options, [&](float done) {
      // Each track fills an equal share of the progress: with four tracks, half of the second
      // gives (1 + 0.5) / 4 = 0.375. Without a callback the render simply goes on.
      return !progress || progress((static_cast<float>(i) + done) / static_cast<float>(std::max<std::size_t>(tracks, 1)));
    });
    if (!rendered) return std::unexpected(std::move(rendered.error()));
    // All stems are held in memory before the first is written, so a failed render leaves no stem
    // files behind.
    stems.push_back(std::move(*rendered));
  }
  const ExportRequest plain = stem_request(request);
  const std::string extension(audio::export_extension(request.format));
  for (std::size_t i = 0; i < stems.size(); ++i) {
    // The track's number, counted from 1, keeps stems of tracks with the same name apart; the
    // second track, "Bass", gets the suffix " 2 Bass".
    const std::string suffix = " " + std::to_string(i + 1) + " " + stem_name(source.session.tracks[i].name);
    auto stem = export_with_marker_list(plain, stems[i], free_path(base::path_with_suffix(path, suffix, extension)));
    if (!stem) return std::unexpected(std::move(stem.error()));
    std::ranges::move(*stem, std::back_inserter(written));
  }
  return written;
}

}  // namespace

// Runs one export from start to end in the calling thread. A single file is written as it is or
// matched to a loudness first; a session is mixed down, written and, if asked, followed by its
// stems.
WrittenPaths export_job(const ExportRequest& request, const fs::path& path, const ExportSource& source,
                        const engine::RenderProgress& progress) {
  if (const auto* audio = std::get_if<std::shared_ptr<const dsp::AudioBuffer>>(&source)) {
    // A single file's one phase is its writing.
    audio::WriteProgress written;
    // The callback's answer is dropped here, so it cannot stop the writing of a file.
    if (progress) written = [&progress](float done) { (void)progress(done); };
    if (!request.loudness_target) return export_with_marker_list(request, **audio, path, written);
    // Matching changes samples in place, and the source buffer is shared and const, so it works on
    // a copy.
    dsp::AudioBuffer matched = **audio;
    auto match = dsp::apply_loudness_match(matched, request.loudness_target->lufs, request.loudness_target->true_peak_db);
    if (!match) return std::unexpected(std::move(match.error()));
    return export_with_marker_list(request, matched, path, written);
  }
  const auto& session = std::get<SessionSource>(source);
  // The loudness target goes into the mixdown itself. The stems are rendered later without it, so
  // they keep their own levels.
  auto mix = engine::mixdown_session(session.session, *session.media, request.loudness_target,
                                     or_keep_going(export_progress_first_half(progress, request.stems)));
  if (!mix) return std::unexpected(std::move(mix.error()));
  auto written = export_with_marker_list(request, *mix, path);
  // Without stems the paths so far are the result; with them, the list is handed on and extended.
  if (!written || !request.stems) return written;
  return export_stems(request, path, session, export_progress_second_half(progress), std::move(*written));
}

// A mix without a loudness target that reports no progress. session_loudness_job measures this
// same mix, so its figures describe the session's own level.
std::expected<dsp::AudioBuffer, base::AudioError> mix_job(const session::Session& session, audio::MediaCache& media) {
  return engine::mixdown_session(session, media, std::nullopt, or_keep_going({}));
}

std::expected<dsp::LoudnessReport, base::AudioError> session_loudness_job(const session::Session& session,
                                                                          audio::MediaCache& media) {
  auto mix = mix_job(session, media);
  if (!mix) return std::unexpected(std::move(mix.error()));
  return dsp::measure_loudness(*mix);
}

std::expected<document::FileAnalysis, base::AudioError> analysis_job(const dsp::AudioBuffer& audio, std::uint64_t start,
                                                                 std::uint64_t end, const SpectrumFunction& spectrum) {
  // The whole file is measured where it lies: a copy of an hour would take as much memory and
  // time again, just as the file's first frames are drawn.
  const std::uint64_t last = std::min<std::uint64_t>(end, audio.frames());
  // `last` is cut to the audio's length, so an end beyond the file still counts as whole. A range
  // of 0 to 500 in a file of 1000 frames does not, and is sliced.
  const bool whole = start == 0 && std::ranges::all_of(audio.channels, [last](const std::vector<float>& channel) {
                       return channel.size() <= last;
                     });
  std::optional<dsp::AudioBuffer> part;
  if (!whole) part = audio.slice(start, end);
  // The range refers either to the caller's audio or to `part`, which therefore has to stay alive
  // until the measurements are done.
  const dsp::AudioBuffer& range = whole ? audio : *part;
  auto loudness = dsp::measure_loudness(range);
  if (!loudness) return std::unexpected(std::move(loudness.error()));
  auto levels = spectrum(range.channels, kAnalysisFftSize);
  // A missing spectrum leaves the levels empty and the analysis still succeeds; only a failed
  // loudness measurement fails the job.
  return document::FileAnalysis{std::move(*loudness), levels ? std::move(*levels) : std::vector<float>{}};
}

std::expected<fs::path, std::string> demo_session_job(const fs::path& folder, const DemoMaker& make) {
  const fs::path path = folder / (std::string(l10n::texts<l10n::EditorTexts>().demo_session_title) + ".zsound");
  std::error_code error;
  // An existing demo is reused only if it is a regular file, not a link, and opens as a session.
  // Otherwise the maker is called for the folder again.
  if (fs::is_regular_file(fs::symlink_status(path, error)) && document::open_session_file(path)) return path;
  return make(folder);
}

}  // namespace sound_app::editor
