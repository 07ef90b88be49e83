/*
 * Routes an audio buffer to the writer for its format, either into a caller's sink or into a file
 * that is replaced atomically. Both entry points share one dispatcher for the formats that can be
 * streamed, while AAC branches off earlier because its writer takes the file itself. Errors from a
 * writer or from the final flush travel back through the write step, which decides whether the
 * replacement goes ahead.
 */
#include "audio/export/export_to_file.h"

#include <type_traits>
#include <variant>
#include <vector>

#include "audio/export/aac_writer.h"
#include "audio/export/chapters.h"
#include "audio/export/pcm_writers.h"
#include "audio/flac/flac_writer.h"
#include "audio/mp3/mp3_writer.h"
#include "audio/opus/opus_writer.h"
#include "base/atomic_file.h"

namespace sound_app::audio {

namespace {

// Every format but AAC, into a sink; the carried chunks go into WAV files only.
std::expected<void, base::AudioError> write_stream(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                   const ExportFormat& format, const ExportMetadata& metadata,
                                                   std::span<const CarriedChunk> carried,
                                                   const WriteProgress& progress) {
  // Chapters are worked out once here, but only the FLAC, Opus and MP3 branches receive them. WAV
  // gets its markers through the metadata whether or not chapters are asked for.
  const std::vector<Chapter> chapters =
      metadata.chapters ? markers_in_range(metadata.markers, buffer.sample_rate, buffer.frames())
                        : std::vector<Chapter>{};
  return std::visit(
      [&](const auto& kind) -> std::expected<void, base::AudioError> {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, ExportFormat::Wav>) {
          return write_pcm_file(sink, buffer, kind.depth, metadata, carried, progress);
        } else if constexpr (std::is_same_v<Kind, ExportFormat::Aiff>) {
          // AIFF takes just the dither flag from the metadata, so tags and markers do not reach
          // its writer.
          return write_aiff_file(sink, buffer, kind.depth, metadata.dither, progress);
        } else if constexpr (std::is_same_v<Kind, ExportFormat::Flac>) {
          return write_flac(sink, buffer, kind.bits, metadata.dither, metadata, chapters, progress);
        } else if constexpr (std::is_same_v<Kind, ExportFormat::Opus>) {
          return write_opus_ogg(sink, buffer, kind.kbps, metadata, chapters, progress);
        } else if constexpr (std::is_same_v<Kind, ExportFormat::Mp3>) {
          return export_mp3(sink, buffer, kind.kbps, metadata, chapters, progress);
        } else {
          // Reached through write_compressed_audio, since export_to_file handles AAC before it
          // calls this function.
          return std::unexpected(
              base::AudioError::invalid_request("AAC is written to a file, not a stream"));
        }
      },
      format.value);
}

}  // namespace

std::expected<void, base::AudioError> write_compressed_audio(base::ByteSink& sink,
                                                             const dsp::AudioBuffer& buffer,
                                                             const ExportFormat& format,
                                                             const ExportMetadata& metadata) {
  // The two empty arguments mean no carried chunks and no progress callback.
  return write_stream(sink, buffer, format, metadata, {}, {});
}

std::expected<void, base::AudioError> export_to_file(const dsp::AudioBuffer& buffer,
                                                     const ExportFormat& format,
                                                     const ExportMetadata& metadata,
                                                     std::span<const CarriedChunk> carried,
                                                     const std::filesystem::path& target,
                                                     const WriteProgress& progress) {
  // Checked before the replacement starts, so this request fails without touching the file system.
  if (buffer.channels.empty()) {
    return std::unexpected(base::AudioError::invalid_request("no channels to write"));
  }
  // Runs inside replace_file_atomically on the file that is to become the target; an error
  // returned here makes the export fail.
  const auto write_step = [&](base::File& file) -> std::expected<void, base::AudioError> {
    if (const auto* aac = std::get_if<ExportFormat::Aac>(&format.value)) {
      // Of the settings, the AAC writer is given only the bit rate, so metadata and carried chunks
      // play no part on this path.
      return write_aac_file(file, buffer, aac->kbps, progress);
    }
    base::BufferedFileSink sink(file);
    if (auto written = write_stream(sink, buffer, format, metadata, carried, progress); !written) {
      return written;
    }
    // The sink may still hold the last bytes in its buffer. Without this flush the step would
    // report success, and an incomplete file would take the target's place.
    if (auto flushed = sink.flush(); !flushed) {
      return std::unexpected(base::AudioError(std::move(flushed).error()));
    }
    return {};
  };
  return base::replace_file_atomically(target, write_step, false);
}

}  // namespace sound_app::audio
