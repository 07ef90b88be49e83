/*
 * Identifies a media file by a fingerprint of its size and parts of its contents, and finds it
 * again after it or its session has moved. MediaRef::for_file resolves the path, derives the form
 * relative to a folder and takes the fingerprint. Later, locate tries the two stored paths, and
 * search_folder walks given folders for a file with the same contents; both recompute
 * Fingerprint::of_file and compare it with the stored one. No state is shared between calls, and
 * failures come back as values.
 */
#include "session/media_ref.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/blake3.h"
#include "base/file.h"
#include "base/utf8_lossy.h"

namespace sound_app::session {
namespace {

using base::IoError;
namespace fs = std::filesystem;

// This size is part of what the hash means: changing it gives files longer than the old or new
// piece a different hash, so stored fingerprints of them would stop matching.
constexpr std::uint64_t kPieceBytes = 1048576;  // the head and the tail hashed, at most
constexpr std::size_t kSearchBudget = 20000;    // folder entries one search looks at
constexpr std::size_t kSearchDepth = 4;         // levels of subfolders below a given folder

// The file system stops a path at its first NUL byte, which would name another file.
bool holds_nul(const fs::path& path) { return path.native().find('\0') != std::string::npos; }

IoError nul_in_path() {
  return IoError::custom(base::IoErrorKind::Other, "path contains a NUL byte");
}

// Gives 0 for a time before 1970 or with nanoseconds out of range. The bound is tested by division
// before multiplying, because signed overflow is undefined: with 900000000 ns the largest seconds
// value that passes is 9223372035, and anything above it gives the maximum.
std::int64_t modified_ns_of(const struct stat& status) {
  const std::int64_t seconds = status.st_mtim.tv_sec;
  const std::int64_t nanos = status.st_mtim.tv_nsec;
  if (seconds < 0 || nanos < 0 || nanos > 999999999) return 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (seconds > (kMax - nanos) / 1000000000) return kMax;
  return seconds * 1000000000 + nanos;
}

// Reads exactly `buffer.size()` bytes from `offset`, repeating interrupted reads.
std::expected<void, IoError> read_exactly(int fd, std::span<std::uint8_t> buffer,
                                          std::uint64_t offset) {
  // A read may return fewer bytes than asked, so the loop goes on from what is done. An empty
  // buffer succeeds without any read.
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got =
        ::pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(IoError::last_os_error());
    }
    // The end of the file came before the buffer was full, for instance because the file shrank
    // after its size was taken.
    if (got == 0) return std::unexpected(IoError::unexpected_eof());
    done += static_cast<std::size_t>(got);
  }
  return {};
}

// The canonical absolute form of `path`, or `path` itself when it cannot be resolved.
fs::path resolved(const fs::path& path) {
  if (holds_nul(path)) return path;
  // With a null buffer realpath allocates the result with malloc, so it must be released with
  // free.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? fs::path(real.get()) : path;
}

// The root "/" of an absolute path, then its names; empty and "." components
// (other than a leading one) dropped, ".." kept.
std::vector<std::string_view> components(const std::string& path) {
  // The parts are views into `path`, which must outlive them. "/a//./b" gives "/", "a" and "b":
  // the root is pushed first, and the empty part before the leading slash is then dropped.
  std::vector<std::string_view> parts;
  std::string_view rest(path);
  if (rest.starts_with('/')) parts.push_back(rest.substr(0, 1));
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (!part.empty() && (part != "." || parts.empty())) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return parts;
}

struct CloseFolder {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

// Gives nothing on any failure, so a missing file and one that may not be examined look the same
// to the caller. Without following links, the status is that of the link itself.
std::optional<struct stat> status_of(const fs::path& path, bool follow_links) {
  if (holds_nul(path)) return std::nullopt;
  struct stat status {};
  const int result = follow_links ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (result != 0) return std::nullopt;
  return status;
}

}  // namespace

std::expected<Fingerprint, IoError> Fingerprint::of_file(const fs::path& path) {
  if (holds_nul(path)) return std::unexpected(nul_in_path());
  int fd;
  do {
    // Non-blocking, so that a FIFO or a device named here cannot hold the caller
    // before it is refused below.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(IoError::last_os_error());
  const base::File file(fd);

  // The status is taken from the open descriptor, not the path, so the size and the contents
  // belong to the same file even if the path is replaced meanwhile.
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0) return std::unexpected(IoError::last_os_error());
  if (!S_ISREG(status.st_mode)) {
    return std::unexpected(IoError::custom(base::IoErrorKind::Other, "not a regular file"));
  }

  Fingerprint fingerprint;
  fingerprint.size = static_cast<std::uint64_t>(status.st_size);
  fingerprint.modified_ns = modified_ns_of(status);

  base::Blake3Hasher hasher;
  std::vector<std::uint8_t> buffer(std::min(fingerprint.size, kPieceBytes));
  if (auto head = read_exactly(file.fd(), buffer, 0); !head) return std::unexpected(head.error());
  hasher.update(buffer);
  if (fingerprint.size > kPieceBytes) {
    // The tail starts where the head ended or later, so no byte is hashed twice. A file of 1572864
    // bytes gives a head of 1048576 and a tail of 524288 from offset 1048576; one of 3145728 gives
    // a full tail from 2097152, and the bytes between are not read.
    const std::uint64_t tail = std::min(fingerprint.size - kPieceBytes, kPieceBytes);
    const std::span<std::uint8_t> piece(buffer.data(), tail);
    if (auto read = read_exactly(file.fd(), piece, fingerprint.size - tail); !read) {
      return std::unexpected(read.error());
    }
    hasher.update(piece);
  }
  // The size goes in as eight bytes, lowest first, whatever the machine's byte order: 258 gives 2,
  // 1 and six zeros. An empty file is therefore hashed as eight zero bytes.
  std::array<std::uint8_t, 8> length{};
  for (std::size_t i = 0; i < length.size(); ++i) {
    length[i] = static_cast<std::uint8_t>(fingerprint.size >> (8 * i));
  }
  hasher.update(length);
  fingerprint.hash = hasher.finalize();
  return fingerprint;
}

std::expected<MediaRef, IoError> MediaRef::for_file(std::uint64_t id, const fs::path& path,
                                                    const std::optional<fs::path>& folder) {
  if (holds_nul(path)) return std::unexpected(nul_in_path());
  MediaRef ref;
  ref.id = id;
  ref.path = resolved(path);
  // Stays empty when no folder is given or relative_path finds no short enough way, and locate
  // then relies on the absolute path alone.
  if (folder) ref.relative = relative_path(ref.path, *folder);
  // A session could not store such a path: refuse it now rather than at saving.
  if (!base::is_valid_utf8(ref.path.native())) {
    return std::unexpected(
        IoError::custom(base::IoErrorKind::Other, "path contains invalid UTF-8 characters"));
  }
  auto fingerprint = Fingerprint::of_file(ref.path);
  if (!fingerprint) return std::unexpected(fingerprint.error());
  ref.fingerprint = *fingerprint;
  return ref;
}

std::optional<fs::path> relative_path(const fs::path& path, const fs::path& folder) {
  const std::string folder_text = resolved(folder).native();
  const std::string path_text = resolved(path).native();
  const auto folder_parts = components(folder_text);
  const auto path_parts = components(path_text);

  std::size_t common = 0;
  while (common < folder_parts.size() && common < path_parts.size() &&
         folder_parts[common] == path_parts[common]) {
    ++common;
  }
  // Two absolute paths share at least the root, so this happens only when one of them stayed
  // relative or has no parts.
  if (common == 0) return std::nullopt;
  // Each folder part beyond the common ones costs one "..". From /a/b/c/d to /a/b/x.wav three
  // parts are common, counting the root, so two steps up give "../../x.wav". More than three steps
  // up gives no relative path.
  const std::size_t up = folder_parts.size() - common;
  if (up > 3) return std::nullopt;

  std::string relative;
  auto add = [&](std::string_view part) {
    if (!relative.empty()) relative += '/';
    relative += part;
  };
  for (std::size_t i = 0; i < up; ++i) add("..");
  for (std::size_t i = common; i < path_parts.size(); ++i) add(path_parts[i]);
  return fs::path(relative);
}

MediaLocation MediaRef::locate(const std::optional<fs::path>& folder) const {
  std::vector<fs::path> candidates;
  // The relative path comes first, so a copy that moved along with the folder wins over the one at
  // the old absolute place.
  if (folder && relative) candidates.push_back(*folder / *relative);
  candidates.push_back(path);

  std::optional<fs::path> changed;
  for (const fs::path& candidate : candidates) {
    const auto status = status_of(candidate, /*follow_links=*/true);
    if (!status || !S_ISREG(status->st_mode)) continue;
    const auto found = Fingerprint::of_file(candidate);
    if (!found) continue;
    if (found->same_contents(fingerprint)) return MediaFound{candidate};
    // Only the first differing file is kept, and the loop goes on, because a later candidate with
    // the same contents is a better answer.
    if (!changed) changed = candidate;
  }
  if (changed) return MediaChanged{*changed};
  return MediaMissing{};
}

std::optional<fs::path> MediaRef::search_folder(std::span<const fs::path> folders) const {
  const fs::path wanted = path.filename();
  if (folders.empty() || wanted.empty() || wanted == "." || wanted == "..") return std::nullopt;

  struct Pending {
    fs::path folder;
    std::size_t depth;
  };
  // An explicit stack, taken from the end: the last given folder is searched first, and subfolders
  // before the folders that were already waiting.
  std::vector<Pending> stack;
  for (const fs::path& folder : folders) stack.push_back({folder, 0});
  // One budget covers all the given folders together, not each of them.
  std::size_t budget = kSearchBudget;
  std::optional<fs::path> remembered;

  while (!stack.empty()) {
    // Moved out before the loop below pushes subfolders, which may reallocate the stack and leave
    // a reference dangling.
    const Pending current = std::move(stack.back());
    stack.pop_back();
    if (holds_nul(current.folder)) continue;
    const std::unique_ptr<DIR, CloseFolder> listing(::opendir(current.folder.c_str()));
    if (!listing) continue;
    while (const dirent* entry = ::readdir(listing.get())) {
      const std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      if (budget == 0) return remembered;
      --budget;

      const fs::path entry_path = current.folder / entry->d_name;
      // Links are not followed, so a link to a folder does not count as a folder and cannot lead
      // the walk in circles.
      const auto status = status_of(entry_path, /*follow_links=*/false);
      if (!status) continue;
      if (S_ISDIR(status->st_mode)) {
        // The given folders have depth 0, so folders down to depth 4 are listed and those at depth
        // 5 are not.
        if (current.depth < kSearchDepth) stack.push_back({entry_path, current.depth + 1});
        continue;
      }
      // Measured before anything is opened: only files of the wanted length are read.
      if (static_cast<std::uint64_t>(status->st_size) != fingerprint.size) continue;
      const auto found = Fingerprint::of_file(entry_path);
      if (!found || !found->same_contents(fingerprint)) continue;
      // The same contents under the wanted name end the search at once. Under another name the
      // first such file is only remembered, and is the answer if the walk or the budget ends
      // without a better one.
      if (name == wanted.native()) return entry_path;
      if (!remembered) remembered = entry_path;
    }
  }
  return remembered;
}

}  // namespace sound_app::session
