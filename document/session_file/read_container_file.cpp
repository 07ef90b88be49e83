/*
 * Reads a whole container file into memory and passes it on for verification. read_and_verify
 * opens the file and the ZIP directory, read_contents walks the entries in archive order, and
 * verify_container judges the collected contents. Each entry is located, classified, checked for
 * repetition and measured against the limits before its bytes are unpacked, and the first failure
 * ends the read with nothing returned. A running total of declared sizes links the entries, so the
 * limit on the whole applies across them.
 */
#include "document/session_file/read_container_file.h"

#include <fmt/format.h>

#include <unordered_set>
#include <variant>

#include "base/file.h"
#include "base/out_of_memory.h"
#include "document/session_file/entry_name.h"
#include "document/zip/zip_format.h"
#include "document/zip/zip_reader.h"

namespace sound_app::document {

namespace {

// One lambda per alternative, and no default, so a new kind of entry can't compile without a size
// limit and a place to be kept.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

// An Io error must have `io` set, since it is dereferenced without a test. The switch has no
// default, which lets the compiler warn about a kind that isn't handled.
ProjectFileError from_open_error(zip::ZipOpenError error) {
  switch (error.kind) {
    case zip::ZipOpenError::Kind::NotAnArchive:
      return ProjectFileError::not_a_container();
    case zip::ZipOpenError::Kind::Damaged:
      return container_error(std::move(error.message));
    case zip::ZipOpenError::Kind::TooManyEntries:
      return ProjectFileError::limit(std::move(error.message));
    case zip::ZipOpenError::Kind::Io:
      break;
  }
  return ProjectFileError(std::move(*error.io));
}

// A folder gets 0, though read_contents skips folders before it asks for a limit.
std::uint64_t size_limit_of(const ContainerEntry& entry) {
  return std::visit(Overloaded{
                        [](const MimetypeEntry&) { return ContainerLimits::kMimetype; },
                        [](const ManifestEntry&) { return ContainerLimits::kManifest; },
                        [](const DocumentEntry&) { return ContainerLimits::kDocument; },
                        [](const ThumbnailEntry&) { return ContainerLimits::kThumbnail; },
                        [](const PartEntry&) { return ContainerLimits::kPart; },
                        [](const ChunkEntry&) { return ContainerLimits::kChunk; },
                        [](const OtherEntry&) { return ContainerLimits::kOther; },
                        [](const FolderEntry&) { return std::uint64_t{0}; },
                    },
                    entry);
}

// Takes the entry by value so that its name or kind can be moved into the contents. The mimetype,
// manifest, document and thumbnail are plain assignments, which relies on the caller having
// refused repeated names.
void keep(ContainerContents& contents, ContainerEntry entry, std::vector<std::uint8_t> bytes) {
  std::visit(Overloaded{
                 [&](MimetypeEntry&) { contents.mimetype = std::move(bytes); },
                 [&](ManifestEntry&) { contents.manifest = std::move(bytes); },
                 [&](DocumentEntry&) { contents.document = std::move(bytes); },
                 [&](ThumbnailEntry&) { contents.thumbnail = std::move(bytes); },
                 [&](PartEntry& part) { contents.parts.emplace(std::move(part.name), std::move(bytes)); },
                 [&](ChunkEntry& chunk) {
                   contents.chunks.emplace(chunk.id, RawChunk{std::move(chunk.kind), std::move(bytes)});
                 },
                 [&](OtherEntry& other) { contents.other_entries.emplace(std::move(other.name), std::move(bytes)); },
                 [](FolderEntry&) {},
             },
             entry);
}

std::expected<ContainerContents, ProjectFileError> read_contents(zip::ZipReader& reader) {
  const auto& entries = reader.entries();
  if (entries.empty()) {
    return std::unexpected(ProjectFileError::not_a_container());
  }
  ContainerContents contents;
  // The views point into the reader's own entries, which stay in place for the whole loop.
  std::unordered_set<std::string_view> names;
  names.reserve(entries.size());
  std::uint64_t total = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const zip::ZipEntry& entry = entries[index];
    auto data = reader.locate(index);
    if (!data) {
      return std::unexpected(container_error(std::move(data.error().message)));
    }
    auto kind = classify_entry_name(entry.name);
    if (!kind) {
      return std::unexpected(std::move(kind.error()));
    }
    // The first entry has to be an uncompressed "mimetype", which puts its content in plain bytes
    // near the start of the file. Anything else counts as a foreign file, not a damaged one.
    if (index == 0 && (!std::holds_alternative<MimetypeEntry>(*kind) ||
                       entry.method != static_cast<std::uint16_t>(zip::Method::Stored))) {
      return std::unexpected(ProjectFileError::not_a_container());
    }
    // Comes before the folder test, so a folder listed twice is refused as well.
    if (!names.insert(entry.name).second) {
      return std::unexpected(container_error(fmt::format("{} twice", entry.name)));
    }
    if (std::holds_alternative<FolderEntry>(*kind)) {
      continue;
    }
    // Works on the sizes the archive declares, so an oversized entry is turned away before any of
    // it is unpacked.
    if (auto admitted = check_entry_limits(entry.name, *kind, entry.size, entry.compressed_size, total); !admitted) {
      return std::unexpected(std::move(admitted.error()));
    }
    // The bytes grow as the data unpacks, bounded by the declared size: what
    // the header claims costs nothing until the data bears it out.
    std::vector<std::uint8_t> bytes;
    auto unpacked = reader.unpack(index, *data, entry.size, bytes);
    if (!unpacked) {
      // Running out of memory says nothing about the file's condition, so it is reported as a
      // limit and not as damage.
      if (unpacked.error().out_of_memory) {
        return std::unexpected(ProjectFileError::limit(fmt::format("{} does not fit in memory", entry.name)));
      }
      return std::unexpected(entry_read_error(entry.name, unpacked.error().message));
    }
    // Catches data that is longer or shorter than declared. The total was added up from declared
    // sizes, so it is only true if they match.
    if (unpacked->longer || unpacked->size != entry.size) {
      return std::unexpected(container_error(fmt::format("{} is not the size it claims", entry.name)));
    }
    keep(contents, std::move(*kind), std::move(bytes));
  }
  return contents;
}

}  // namespace

// Adds `size` to `total`, which the caller starts at 0 and passes again for each entry. An entry
// refused for its own size or ratio leaves the total as it was.
std::expected<void, ProjectFileError> check_entry_limits(std::string_view name, const ContainerEntry& kind,
                                                         std::uint64_t size, std::uint64_t compressed_size,
                                                         std::uint64_t& total) {
  if (size > size_limit_of(kind)) {
    return std::unexpected(ProjectFileError::limit(fmt::format("{} unpacks to {} bytes", name, size)));
  }
  if (size > ContainerLimits::kRatioTestedAbove) {
    // At least 1 is used as the divisor, so a declared compressed size of 0 can't divide by zero.
    // The division rounds down: 2999 bytes from 1000 count as 2 to 1.
    const std::uint64_t ratio = size / std::max<std::uint64_t>(compressed_size, 1);
    if (ratio > ContainerLimits::kRatio) {
      return std::unexpected(ProjectFileError::limit(fmt::format("{} is packed {} to 1", name, ratio)));
    }
  }
  // Stops at the maximum instead of wrapping round to a small number that would pass the test
  // below. With 10 left before the maximum, a size of 20 gives the maximum.
  total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
  if (total > ContainerLimits::kTotal) {
    return std::unexpected(ProjectFileError::limit(fmt::format("{} bytes unpacked", total)));
  }
  return {};
}

namespace {

std::expected<VerifiedContainer, ProjectFileError> read_and_verify(const std::filesystem::path& path) {
  auto file = base::File::open_for_reading(path);
  if (!file) {
    return std::unexpected(ProjectFileError(std::move(file.error())));
  }
  // The entry limit is given to the reader, so too many entries are reported by open itself,
  // before the loop over them starts.
  auto reader = zip::ZipReader::open(std::move(*file), ContainerLimits::kEntries);
  if (!reader) {
    return std::unexpected(from_open_error(std::move(reader.error())));
  }
  auto contents = read_contents(*reader);
  if (!contents) {
    return std::unexpected(std::move(contents.error()));
  }
  return verify_container(std::move(*contents), /*require_marker=*/true);
}

}  // namespace

// Wraps the entire read, so that memory running out while opening, collecting or verifying also
// ends as a Limit error. Unpacking reports its own shortage, with the entry's name.
std::expected<VerifiedContainer, ProjectFileError> read_container_file(const std::filesystem::path& path) {
  return base::unless_out_of_memory([&] { return read_and_verify(path); },
                                    [] { return ProjectFileError::limit(std::string(base::kDoesNotFitInMemory)); });
}

}  // namespace sound_app::document
