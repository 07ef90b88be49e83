/*
 * Decides which version folders in a shared models folder may be removed. write_model_catalogue
 * writes this application's listing, gathers its lines and those of the other recent listings into
 * one keep set, sweeps old partial files and then prunes the folders of its own catalogue's models
 * against that set. The set can only protect, so a listing whose lines are unknown has to stop the
 * pruning.
 */
#include "speech/listings/model_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "base/atomic_file.h"
#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"

namespace ml {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::system_clock;

constexpr seconds kListingLife{10'368'000};  // 120 days
constexpr seconds kPartialLife{86'400};      // one day
constexpr std::string_view kListingsFolder = ".catalogues";
constexpr std::string_view kPartialFolder = ".partial";

bool is_listing_name_char(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Splits at newlines and drops a carriage return that stands before one: "m/1\r\nm/2" gives "m/1"
// and "m/2". A final newline adds no empty line, and repeated lines collapse in the set.
void add_lines(std::string_view text, std::set<std::string, std::less<>>& keep) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    keep.emplace(line);
    if (end == std::string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
}

struct EntryInfo {
  bool regular_file = false;
  std::uint64_t size = 0;
  std::optional<Clock::duration> age;  // none: no metadata, or modified in the future
};

// stat follows links, so a link is judged by its target. When stat fails the entry has no age, and
// neither sweep removes it.
EntryInfo entry_info(const std::filesystem::path& path, Clock::time_point now) {
  struct stat info {};
  EntryInfo entry;
  if (::stat(path.c_str(), &info) != 0) {
    return entry;
  }
  entry.regular_file = S_ISREG(info.st_mode);
  entry.size = static_cast<std::uint64_t>(info.st_size);
  const auto modified = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
      seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
  if (modified <= now) {
    entry.age = now - modified;
  }
  return entry;
}

std::optional<std::string> read_small_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::string text;
  // Asking for one byte more than the limit shows a file that has grown since its size was
  // checked: 65,537 bytes read means too large. A shorter file ends the read with eof and fail set
  // but not bad, so it passes the next test.
  text.resize(kListingLimit + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kListingLimit || !base::is_valid_utf8(text)) {
    return std::nullopt;
  }
  return text;
}

void write_own_listing(const std::filesystem::path& listings, std::string_view bundle_id, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(listings, error);
  if (error) {
    return;
  }
  // A failed write is ignored here, because write_model_catalogue adds its own lines to the keep
  // set from memory.
  static_cast<void>(base::replace_file_atomically(
      listings / listing_file_name(bundle_id),
      [&](base::File& file) -> std::expected<void, base::IoError> { return file.write_all(text); }, false));
}

// Adds the lines of every recent listing to `keep` and removes the old ones; false when a
// recent listing (or the folder) could not be read.
bool read_listings(const std::filesystem::path& listings, Clock::time_point now,
                   std::set<std::string, std::less<>>& keep) {
  std::error_code error;
  std::filesystem::directory_iterator entries(listings, error);
  if (error) {
    return false;
  }
  bool all_read = true;
  for (const auto& entry : entries) {
    const EntryInfo info = entry_info(entry.path(), now);
    // Age comes first, so an expired listing goes unread and protects nothing. One of exactly 120
    // days, or of unknown age, still counts as recent.
    if (info.age && *info.age > kListingLife) {
      ::unlink(entry.path().c_str());
      continue;
    }
    if (!info.regular_file) {
      continue;
    }
    const auto text = info.size <= kListingLimit ? read_small_text(entry.path()) : std::nullopt;
    if (!text) {
      // The loop goes on after a failure, so that expired listings further along are still
      // removed.
      all_read = false;
      continue;
    }
    add_lines(*text, keep);
  }
  return all_read;
}

void remove_old_partial_files(const std::filesystem::path& partial, Clock::time_point now) {
  std::error_code error;
  std::filesystem::directory_iterator entries(partial, error);
  if (error) {
    return;
  }
  for (const auto& entry : entries) {
    const EntryInfo info = entry_info(entry.path(), now);
    if (info.age && *info.age > kPartialLife) {
      ::unlink(entry.path().c_str());
    }
  }
}

// Removes the version folders of one model that `keep` does not name: folders with their
// content, links by themselves; plain files stay.
void prune_versions(const std::filesystem::path& models_dir, const Model& model,
                    const std::set<std::string, std::less<>>& keep) {
  const std::filesystem::path folder = models_dir / model.name;
  std::error_code error;
  // A model folder that is itself a link is left alone, so pruning does not reach into the place
  // it points to. The error is tested second because symlink_status sets it.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error)) || error) {
    return;
  }
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    return;
  }
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    // Lines read from listings are valid UTF-8, so a folder name that is not could never be
    // matched and is left in place. For model "m", a folder "3" stays if the set holds "m/3".
    if (!base::is_valid_utf8(name) || keep.contains(model.name + "/" + name)) {
      continue;
    }
    // symlink_status does not follow links, so a link to a directory takes the first branch below
    // and its target keeps its content.
    const auto status = std::filesystem::symlink_status(entry.path(), error);
    if (error) {
      continue;
    }
    if (std::filesystem::is_symlink(status)) {
      std::filesystem::remove(entry.path(), error);
    } else if (std::filesystem::is_directory(status)) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

}  // namespace

// Counts characters rather than bytes, and stops at the 97th. "org.a_b/é" becomes "org.a_b__.txt":
// the slash and the two-byte letter each give one underscore.
std::string listing_file_name(std::string_view bundle_id) {
  std::string name;
  std::size_t chars = 0;
  base::for_each_char(bundle_id, [&](char32_t c, std::string_view bytes) {
    if (chars++ == kListingNameChars) {
      return false;
    }
    if (is_listing_name_char(c) && bytes.size() == 1) {
      name += bytes;
    } else {
      name += '_';
    }
    return true;
  });
  return name + ".txt";
}

std::string listing_text(const ModelCatalog& catalog) {
  std::string text;
  for (const Model& model : catalog.model) {
    text += model.name + "/" + model.version + "\n";
  }
  return text;
}

void write_model_catalogue(const ModelEnvironment& environment, const std::filesystem::path& models_dir) {
  // Read once, so that every age in this run is measured against the same moment.
  const Clock::time_point now = environment.clock();
  const std::string own = listing_text(*environment.catalog);
  const std::filesystem::path listings = models_dir / kListingsFolder;
  write_own_listing(listings, environment.bundle_id, own);

  std::set<std::string, std::less<>> keep;
  add_lines(own, keep);
  const bool every_listing_read = read_listings(listings, now, keep);
  // Partial files are judged by age alone, so they are swept even when an unreadable listing ends
  // the run below.
  remove_old_partial_files(models_dir / kPartialFolder, now);
  if (!every_listing_read) {
    return;
  }
  for (const Model& model : environment.catalog->model) {
    prune_versions(models_dir, model, keep);
  }
}

}  // namespace ml
