/*
 * Decodes a file and builds a LoadedAudio from the result. load fills it in steps: the decoder's
 * tags come first so that WAV INFO texts can overwrite them, WAV markers take precedence over
 * chapters, and the markers are fitted last, against the final sample buffer. load_audio_file
 * wraps this so that running out of memory becomes an OpenError.
 */
#include <algorithm>
#include <array>
#include <string>

#include "audio/decode.h"
#include "audio/file_extension.h"
#include "audio/loaded_audio.h"
#include "base/fill_placeholders.h"
#include "base/out_of_memory.h"
#include "base/saturating.h"
#include "texts/lookup.h"

namespace sound_app::audio {
namespace {

// INFO texts replace the decoder's fields one by one; a field the INFO list
// lacks, and the cover, stay as the decoder read them.
void apply_info_texts(const InfoTexts& texts, Tags& tags) {
  const std::pair<const std::optional<std::string>*, std::string*> fields[] = {
      {&texts.title, &tags.title},
      {&texts.artist, &tags.artist},
      {&texts.album, &tags.album},
      {&texts.comment, &tags.comment}};
  for (const auto& [info, tag] : fields) {
    // Presence is what counts: an INFO text that is present but empty still clears the tag.
    if (*info) {
      *tag = **info;
    }
  }
}

}  // namespace

bool is_floating_point_codec(std::string_view codec) {
  // The marks are matched anywhere in the name: pcm_f32le contains f32, while pcm_s16le contains
  // none of them.
  constexpr std::array<std::string_view, 5> kMarks = {"f16", "f24", "f32", "f64", "float"};
  return std::ranges::any_of(kMarks, [&](std::string_view mark) {
    return codec.find(mark) != std::string_view::npos;
  });
}

std::vector<session::Marker> chapter_markers(const std::vector<ChapterMark>& chapters,
                                             std::uint32_t sample_rate) {
  std::vector<session::Marker> markers;
  markers.reserve(chapters.size());
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    session::Marker marker;
    marker.name = chapters[i].name;
    if (marker.name.empty()) {
      const std::string position = std::to_string(i + 1);
      marker.name = ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().unnamed_chapter,
                                          {{"n", position}});
    }
    // A chapter at 2.5 seconds and 44100 Hz starts at frame 110250.
    marker.start = base::saturating_round<std::uint64_t>(chapters[i].start_seconds * sample_rate);
    markers.push_back(std::move(marker));
  }
  return markers;
}

void fit_markers(std::vector<session::Marker>& markers, std::uint64_t frames) {
  // This has to come first, or frames - marker.start below could wrap round. With 1000 frames, a
  // marker at 900 of length 300 is cut to 100, one at 1000 stays with length 0 and one at 1001 is
  // dropped.
  std::erase_if(markers, [&](const session::Marker& marker) { return marker.start > frames; });
  for (session::Marker& marker : markers) {
    marker.length = std::min(marker.length, frames - marker.start);
  }
}

namespace {

std::expected<LoadedAudio, OpenError> load(const std::filesystem::path& path) {
  auto decoded = decode_audio_file(path, session::AudioLimits{});
  if (!decoded) {
    return std::unexpected(OpenError::from_decode_error(decoded.error()));
  }
  LoadedAudio loaded;
  loaded.tags = std::move(decoded->tags);

  const std::string extension = lower_case_extension(path).value_or("");
  if (extension == "wav" || extension == "wave") {
    WavMetadata wav = read_wav_metadata(path);
    if (wav.tags_and_markers) {
      apply_info_texts(wav.tags_and_markers->texts, loaded.tags);
      loaded.markers = std::move(wav.tags_and_markers->markers);
    }
    if (wav.carried) {
      loaded.carried = std::move(*wav.carried);
    }
  }
  if (loaded.markers.empty()) {
    // This reads decoded->samples, so it has to run before the samples are moved out below.
    loaded.markers = chapter_markers(decoded->chapters, decoded->samples.sample_rate);
  }

  const std::optional<std::uint32_t> bits = decoded->bits_per_sample;
  // Whether a bit depth is known is passed on its own, because the 0 put in for a missing one
  // would not tell.
  loaded.export_format = ExportFormat::from_extension(
      extension, bits.has_value(), bits.value_or(0), is_floating_point_codec(decoded->codec));

  if (decoded->samples.channels.size() > 2) {
    loaded.samples = decoded->samples.to_stereo();
    loaded.reduced = true;
  } else {
    loaded.samples = std::move(decoded->samples);
  }
  fit_markers(loaded.markers, loaded.samples.frames());
  return loaded;
}

}  // namespace

std::expected<LoadedAudio, OpenError> load_audio_file(const std::filesystem::path& path) {
  return base::unless_out_of_memory([&] { return load(path); }, [] { return OpenError::too_large(); });
}

}  // namespace sound_app::audio
