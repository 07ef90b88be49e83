/*
 * Maps catalogue entries to paths below the models folder and decides whether the files there can
 * be used. The checks run from cheap to costly: platform, then type and size, then a SHA-256 read
 * of the whole file. A (path, digest) pair that passes goes into one mutex-guarded set for the
 * process, and later checks of that pair skip the read. remove_model_folder takes pairs out again,
 * so folders should be removed through it.
 */
#include "speech/models/model_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "base/file.h"
#include "base/io_error.h"
#include "net/hex_digest.h"
#include "net/sha256.h"

namespace ml {
namespace {

struct VerifiedFiles {
  std::mutex mutex;
  // The digest is part of the key, so a catalogue entry with a new digest for the same path is
  // hashed afresh.
  std::set<std::pair<std::filesystem::path, std::string>> pairs;
};

VerifiedFiles& verified_files() {
  static VerifiedFiles files;
  return files;
}

std::atomic<std::uint64_t> file_reads{0};

// The lock is held for the lookup only, not while a file is hashed. Two threads may therefore hash
// the same new file at once, which costs time but gives the same set.
bool is_verified(const std::filesystem::path& path, std::string_view sha256) {
  VerifiedFiles& files = verified_files();
  const std::lock_guard lock(files.mutex);
  return files.pairs.contains({path, std::string(sha256)});
}

std::expected<std::string, Error> file_sha256(const std::filesystem::path& path) {
  auto file = base::File::open_for_reading(path);
  if (!file) {
    return std::unexpected(Error::io(file.error().message()));
  }
  // Relaxed order is enough, as the counter is a plain tally that guards no other data.
  file_reads.fetch_add(1, std::memory_order_relaxed);
  std::vector<std::uint8_t> buffer(kHashBufferBytes);
  sound_app::net::Sha256 hash;
  for (;;) {
    auto got = file->read_some(buffer);
    if (!got) {
      return std::unexpected(Error::io(got.error().message()));
    }
    // Zero bytes mark the end of the file. A short read is no problem, since only the bytes
    // received are hashed.
    if (*got == 0) {
      break;
    }
    hash.update(std::span(buffer).first(*got));
  }
  return sound_app::net::hex_digest(hash.finish());
}

// Whether `inner` lies at or below `outer`, compared component by component.
bool lies_below(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto at = inner.begin();
  for (const auto& component : outer) {
    // A trailing slash gives an empty last component, which is skipped so that `/m/a/` still
    // covers `/m/a/1/f`. Comparing whole components keeps `/m/ab/1/f` from counting as below
    // `/m/a`.
    if (component.empty()) {
      continue;
    }
    while (at != inner.end() && at->empty()) {
      ++at;
    }
    if (at == inner.end() || *at != component) {
      return false;
    }
    ++at;
  }
  return true;
}

}  // namespace

// The result points into the caller's span and is valid only as long as those models are.
const Model* find_model(std::span<const Model> models, std::string_view id) {
  const auto found = std::ranges::find(models, id, &Model::id);
  return found == models.end() ? nullptr : &*found;
}

std::vector<const ModelFile*> model_files_for_platform(const Model& model, std::string_view platform_key) {
  std::vector<const ModelFile*> files;
  for (const ModelFile& file : model.file) {
    if (!file.platform || *file.platform == platform_key) {
      files.push_back(&file);
    }
  }
  return files;
}

std::filesystem::path model_file_path(const std::filesystem::path& models_dir, const Model& model,
                                      const ModelFile& file) {
  return models_dir / model.name / model.version / file.name;
}

bool model_file_present(const std::filesystem::path& models_dir, const Model& model, const ModelFile& file) {
  struct stat info {};
  if (::stat(model_file_path(models_dir, model, file).c_str(), &info) != 0) {
    return false;
  }
  return S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == file.size;
}

bool model_available_here(const Model& model, std::span<const Model> models, std::string_view platform_key) {
  if (model_files_for_platform(model, platform_key).empty()) {
    return false;
  }
  if (!model.needs) {
    return true;
  }
  const Model* needed = find_model(models, *model.needs);
  // An unknown needed model makes this one unavailable, whereas model_download_size just adds
  // nothing for it.
  return needed != nullptr && !model_files_for_platform(*needed, platform_key).empty();
}

std::uint64_t model_download_size(const Model& model, std::span<const Model> models, std::string_view platform_key) {
  const auto sum = [&](const Model& of) {
    std::uint64_t total = 0;
    for (const ModelFile* file : model_files_for_platform(of, platform_key)) {
      total += file->size;
    }
    return total;
  };
  std::uint64_t total = sum(model);
  // One level is enough, since a parsed catalogue has no needed model with needs of its own.
  if (model.needs) {
    if (const Model* needed = find_model(models, *model.needs)) {
      total += sum(*needed);
    }
  }
  return total;
}

std::expected<std::vector<std::filesystem::path>, Error> verified_model_paths(const std::filesystem::path& models_dir,
                                                                              const Model& model,
                                                                              std::string_view platform_key) {
  const auto files = model_files_for_platform(model, platform_key);
  if (files.empty()) {
    return std::unexpected(Error::not_for_this_computer(model.id));
  }
  std::vector<std::filesystem::path> paths;
  for (const ModelFile* file : files) {
    std::filesystem::path path = model_file_path(models_dir, model, *file);
    // Runs even for a verified pair, so a file deleted or cut short after its first check is still
    // noticed.
    if (!model_file_present(models_dir, model, *file)) {
      return std::unexpected(Error::not_installed(model.id));
    }
    if (!is_verified(path, file->sha256)) {
      auto digest = file_sha256(path);
      if (!digest) {
        return std::unexpected(digest.error());
      }
      if (*digest != file->sha256) {
        return std::unexpected(Error::damaged(file->name));
      }
      // Recorded only after a match, so a damaged file is read again at the next call.
      remember_verified_file(path, file->sha256);
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

void remember_verified_file(const std::filesystem::path& path, std::string_view sha256) {
  VerifiedFiles& files = verified_files();
  const std::lock_guard lock(files.mutex);
  files.pairs.emplace(path, std::string(sha256));
}

std::expected<void, Error> remove_model_folder(const std::filesystem::path& models_dir, std::string_view folder_name) {
  const std::filesystem::path folder = models_dir / folder_name;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(folder, error);
  if (!error && std::filesystem::is_symlink(status)) {
    std::filesystem::remove(folder, error);
  } else if (!error) {
    std::filesystem::remove_all(folder, error);
  }
  // The status call may report a missing folder as an error, which counts as success here and
  // still goes on to clear the set.
  if (error && error != std::errc::no_such_file_or_directory) {
    return std::unexpected(Error::io(base::IoError::from_errno(error.value()).message()));
  }
  VerifiedFiles& files = verified_files();
  const std::lock_guard lock(files.mutex);
  // Without this, a file later put back at the same path would be accepted on its size alone.
  std::erase_if(files.pairs, [&](const auto& pair) { return lies_below(pair.first, folder); });
  return {};
}

std::uint64_t verified_file_reads() { return file_reads.load(std::memory_order_relaxed); }

}  // namespace ml
