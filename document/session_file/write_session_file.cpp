/*
 * Packs document data into a session archive and swaps it in for the target file. The time is read
 * once, then the archive writer runs as the callback of the atomic replacement. It builds the
 * manifest and document text in memory before adding entries, which pass through the zip writer
 * into a buffered sink. The first error ends the writing and is returned through the replacement.
 */
#include "document/session_file/write_session_file.h"

#include <fmt/format.h>

#include <variant>

#include "base/atomic_file.h"
#include "base/byte_sink.h"
#include "document/session_file/chunk_compression.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_text.h"
#include "document/session_file/read_container_file.h"
#include "document/zip/zip_writer.h"

namespace sound_app::document {

namespace {

// Headers and small entries are gathered into runs of this size; larger entry
// data goes to the file directly.
constexpr std::size_t kHeaderBufferBytes = 64 * 1024;

// A null pointer becomes an empty span, so such a chunk is written as an entry of zero bytes.
std::span<const std::uint8_t> view_of(const SharedBytes& bytes) {
  return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

std::expected<void, ProjectFileError> write_archive(base::File& file, const ContainerData& data, std::int64_t now) {
  auto manifest = build_part_table(data, now);
  if (!manifest) {
    return std::unexpected(std::move(manifest.error()));
  }
  std::string manifest_text;
  if (auto written = append_json(manifest_value(*manifest), manifest_text, /*indented=*/true); !written) {
    return std::unexpected(container_error(written.error()));
  }
  auto document_text = json_to_string(data.document);
  if (!document_text) {
    return std::unexpected(std::move(document_text.error()));
  }

  base::BufferedFileSink sink(file, kHeaderBufferBytes);
  // The reader's own limits are passed on, so both sides share one packing rule. For example, 2
  // MiB packed into 1 KiB is 2048 to 1, beyond the 1000 to 1 that is tested above 1 MiB.
  zip::ZipWriter writer(sink, zip::ZipWriter::PackingLimit{ContainerLimits::kRatioTestedAbove, ContainerLimits::kRatio});
  auto add = [&](std::string_view name, auto&& bytes, zip::Method method) -> std::expected<void, ProjectFileError> {
    if (auto added = writer.add(name, bytes, method); !added) {
      return std::unexpected(ProjectFileError(std::move(added.error())));
    }
    return {};
  };
  // This entry must come first and be stored: the thumbnail reader refuses an archive whose first
  // entry is anything else. The text must also match what check_type_marker takes apart.
  const std::string marker = fmt::format("application/x-suite-{}+zip", kContainerKind);
  if (auto added = add(kMimetypeName, std::string_view(marker), zip::Method::Stored); !added) {
    return added;
  }
  if (auto added = add(kManifestName, std::string_view(manifest_text), zip::Method::Deflate); !added) {
    return added;
  }
  if (auto added = add(kDocumentName, std::string_view(*document_text), zip::Method::Deflate); !added) {
    return added;
  }
  // Each part is serialized just before it is added, so one part's text is held at a time. A
  // failure here comes after earlier entries were added, which is why the target must not be
  // written directly.
  for (const auto& [name, value] : data.parts) {
    auto text = json_to_string(value);
    if (!text) {
      return std::unexpected(std::move(text.error()));
    }
    if (auto added = add(fmt::format("parts/{}.json", name), std::string_view(*text), zip::Method::Deflate); !added) {
      return added;
    }
  }
  for (const auto& [id, chunk] : data.chunks) {
    const std::span<const std::uint8_t> bytes = view_of(chunk.bytes);
    // The kind becomes the name's extension, and a reader takes it from there to compare with the
    // manifest.
    if (auto added = add(fmt::format("chunks/{}.{}", id, chunk.kind), bytes, chunk_compression(chunk.kind, bytes.size()));
        !added) {
      return added;
    }
  }
  if (data.thumbnail) {
    if (auto added = add(kThumbnailName, std::span<const std::uint8_t>(*data.thumbnail), zip::Method::Stored); !added) {
      return added;
    }
  }
  for (const auto& [name, bytes] : data.carried.other_entries) {
    // Only names that still classify as unknown are written. A carried name that has a meaning
    // here is skipped silently, since it could otherwise duplicate an entry added above.
    const auto entry = classify_entry_name(name);
    if (!entry || !std::holds_alternative<OtherEntry>(*entry)) {
      continue;
    }
    if (auto added = add(name, std::span<const std::uint8_t>(bytes), zip::Method::Deflate); !added) {
      return added;
    }
  }
  // Finishing adds the archive's closing directory to the sink, so the flush has to follow it;
  // otherwise the buffered tail would not have reached the file when success is returned.
  if (auto finished = writer.finish(); !finished) {
    return std::unexpected(ProjectFileError(std::move(finished.error())));
  }
  if (auto flushed = sink.flush(); !flushed) {
    return std::unexpected(ProjectFileError(std::move(flushed.error())));
  }
  return {};
}

}  // namespace

std::expected<void, ProjectFileError> write_session_file(const std::filesystem::path& path, const ContainerData& data,
                                                         bool backup, const base::Clock& clock) {
  const std::int64_t now = unix_seconds(clock.wall_now());
  return base::replace_file_atomically(
      path, [&](base::File& file) { return write_archive(file, data, now); }, backup);
}

}  // namespace sound_app::document
