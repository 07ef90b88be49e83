#include "document/session_file/read_session_thumbnail.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <variant>

#include "base/file.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/read_container_file.h"
#include "document/session_file/verify_container.h"
#include "document/zip/zip_format.h"
#include "document/zip/zip_reader.h"

namespace sound_app::document {
namespace {

// The entry's bytes, exactly as many as it declares.
std::optional<std::vector<std::uint8_t>> unpack_entry(zip::ZipReader& reader, std::size_t index) {
  const zip::ZipEntry& entry = reader.entries()[index];
  auto data = reader.locate(index);
  if (!data) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  auto unpacked = reader.unpack(index, *data, entry.size, bytes);
  if (!unpacked || unpacked->longer || unpacked->size != entry.size) return std::nullopt;
  return bytes;
}

// Where the thumbnail is, once every entry's name and declared sizes pass the limits that
// reading the whole file would apply; none for a refusal or without a thumbnail.
std::optional<std::size_t> admitted_thumbnail(const std::vector<zip::ZipEntry>& entries) {
  if (entries.empty()) return std::nullopt;
  std::optional<std::size_t> thumbnail;
  std::uint64_t total = 0;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const zip::ZipEntry& entry = entries[index];
    const auto kind = classify_entry_name(entry.name);
    if (!kind) return std::nullopt;
    if (index == 0 && (!std::holds_alternative<MimetypeEntry>(*kind) ||
                       entry.method != static_cast<std::uint16_t>(zip::Method::Stored))) {
      return std::nullopt;
    }
    if (std::holds_alternative<FolderEntry>(*kind)) continue;
    if (!check_entry_limits(entry.name, *kind, entry.size, entry.compressed_size, total)) return std::nullopt;
    if (std::holds_alternative<ThumbnailEntry>(*kind)) {
      if (thumbnail) return std::nullopt;  // twice: a damaged directory
      thumbnail = index;
    }
  }
  return thumbnail;
}

std::optional<std::vector<std::uint8_t>> read_thumbnail(base::File file) {
  auto reader = zip::ZipReader::open(std::move(file), ContainerLimits::kEntries);
  if (!reader) return std::nullopt;
  const std::optional<std::size_t> thumbnail = admitted_thumbnail(reader->entries());
  if (!thumbnail) return std::nullopt;
  // Any container kind of the family has its picture read; only what is no container is refused.
  if (const auto marker = check_type_marker(unpack_entry(*reader, 0));
      !marker && !marker.error().get_if<ProjectFileError::WrongFormat>()) {
    return std::nullopt;
  }
  return unpack_entry(*reader, *thumbnail);
}

// The picture of the file, none on any failure, also when memory runs out.
std::optional<std::vector<std::uint8_t>> guarded_thumbnail(base::File file) {
  try {
    return read_thumbnail(std::move(file));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return std::nullopt;
}

// An unnamed file in memory holding `bytes`, for the reader that works on files.
std::optional<base::File> memory_file(std::span<const std::uint8_t> bytes) {
  const int fd = ::memfd_create("session", MFD_CLOEXEC);
  if (fd < 0) return std::nullopt;
  base::File file(fd);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return std::nullopt;
    done += static_cast<std::size_t>(wrote);
  }
  return file;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_session_thumbnail(const std::filesystem::path& path) {
  auto file = base::File::open_for_reading(path);
  if (!file) return std::nullopt;
  return guarded_thumbnail(std::move(*file));
}

std::optional<std::vector<std::uint8_t>> read_container_thumbnail(std::span<const std::uint8_t> bytes) {
  auto file = memory_file(bytes);
  if (!file) return std::nullopt;
  return guarded_thumbnail(std::move(*file));
}

}  // namespace sound_app::document
