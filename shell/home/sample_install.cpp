/*
 * Copies a sample's bytes to disk under names not yet taken and opens the result. Sample::install
 * finds the data folder and turns a failure into a log line and a toast; install_sample_files
 * prepares the folder and picks one of two routes. A sample alone is numbered as a file, one with
 * companions as a folder. Errors travel up as text in std::expected.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "base/utf8_lossy.h"
#include "shell/home/home_content.h"
#include "shell/home/sample.h"
#include "texts/lookup.h"
#include "widgets/toast.h"

namespace shell::home {
namespace {

namespace fs = std::filesystem;

constexpr int kLastNumber = 999;
constexpr std::string_view kNoFreeName = "no free name for the sample";

std::string system_text(int error) { return std::generic_category().message(error); }

// The stem (only when it is UTF-8, else "Sample") and the extension after the last dot (only when
// the name has one past its first character and it is UTF-8) of a file name.
struct NameParts {
  std::string stem;
  std::optional<std::string> extension;

  // The name to try first (`number` 1), then "stem 2.ext" and so on.
  std::string numbered(int number) const {
    std::string name = number == 1 ? stem : fmt::format("{} {}", stem, number);
    if (extension) name += "." + *extension;
    return name;
  }
};

NameParts split_name(const std::string& name) {
  // "a.tar.gz" splits into "a.tar" and "gz"; ".hidden" has its dot at position 0 and stays whole
  // as the stem; "name." gets an empty extension, which keeps the trailing dot when the name is
  // put together again.
  const std::size_t dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  NameParts parts{base::is_valid_utf8(stem) ? stem : std::string("Sample"), std::nullopt};
  if (has_extension && base::is_valid_utf8(name.substr(dot + 1))) parts.extension = name.substr(dot + 1);
  return parts;
}

// Writes every byte to the open file and closes it; the error's text on failure.
std::expected<void, std::string> write_and_close(int fd, std::span<const std::uint8_t> bytes) {
  // write may take fewer bytes than asked, so the loop goes on from the count done. Empty input
  // skips it and leaves an empty file.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // Saved before close, which may change errno. A write of 0 bytes sets no errno, so it is
      // reported as EIO rather than retried without end.
      const int error = wrote < 0 ? errno : EIO;
      ::close(fd);
      return std::unexpected(system_text(error));
    }
    done += static_cast<std::size_t>(wrote);
  }
  // close can report a write error that was held back, so success is returned only after it.
  if (::close(fd) != 0) return std::unexpected(system_text(errno));
  return {};
}

std::expected<void, std::string> write_file(const fs::path& path, std::span<const std::uint8_t> bytes, int flags) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0) return std::unexpected(system_text(errno));
  return write_and_close(fd, bytes);
}

std::expected<fs::path, std::string> install_single(const Sample& sample, const NameParts& parts,
                                                    const fs::path& folder) {
  for (int number = 1; number <= kLastNumber; ++number) {
    const fs::path path = folder / parts.numbered(number);
    // O_EXCL makes the check and the creation one step: a name in use gives EEXIST and the next
    // number is tried, so an existing file is not overwritten. Other errors end the search at
    // once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return std::unexpected(system_text(errno));
    if (auto written = write_and_close(fd, sample.bytes); !written) return std::unexpected(written.error());
    return path;
  }
  return std::unexpected(std::string(kNoFreeName));
}

std::expected<fs::path, std::string> install_with_companions(const Sample& sample, const std::string& name,
                                                             const NameParts& parts, const fs::path& folder) {
  // The number goes on the folder, not the document: a second install gives "Podcast session
  // 2/Podcast session.zsound". The extension is left out to keep it off the folder name.
  const NameParts folder_name{parts.stem, std::nullopt};
  std::optional<fs::path> own;
  for (int number = 1; number <= kLastNumber && !own; ++number) {
    const fs::path candidate = folder / folder_name.numbered(number);
    // mkdir fails when the name exists, so success means the folder is new.
    if (::mkdir(candidate.c_str(), 0777) == 0) own = candidate;
  }
  if (!own) return std::unexpected(std::string(kNoFreeName));
  for (const Companion& companion : sample.companions) {
    const fs::path companion_name = fs::path(companion.file_name).filename();
    if (companion_name.empty()) return std::unexpected(std::string("a companion needs a file name"));
    if (auto written = write_file(*own / companion_name, companion.bytes, O_TRUNC); !written) {
      return std::unexpected(written.error());
    }
  }
  // Written last, so by the time its path is returned the companions it names are in place.
  const fs::path document = *own / name;
  if (auto written = write_file(document, sample.bytes, O_TRUNC); !written) return std::unexpected(written.error());
  return document;
}

}  // namespace

std::expected<fs::path, std::string> install_sample_files(const Sample& sample, const fs::path& samples_folder) {
  std::error_code error;
  // The error_code form reports a failure instead of throwing, and a folder that already exists is
  // no error.
  fs::create_directories(samples_folder, error);
  if (error) return std::unexpected(error.message());
  const std::string name = fs::path(sample.file_name).filename().string();
  if (name.empty()) return std::unexpected(std::string("a sample needs a file name"));
  const NameParts parts = split_name(name);
  return sample.companions.empty() ? install_single(sample, parts, samples_folder)
                                   : install_with_companions(sample, name, parts, samples_folder);
}

void Sample::install(ui::App& app) const {
  if (!app.has_global<SamplesFolderGlobal>()) return;
  const std::optional<fs::path>& data_folder = app.global<SamplesFolderGlobal>().data_folder;
  if (!data_folder) return;
  auto installed = install_sample_files(*this, *data_folder / "samples");
  if (!installed) {
    ORV_LOG_WARN("shell::home::view", "sample {}: {}", id, installed.error());
    ui::show_toast({ui::fill_placeholders(l10n::texts<l10n::StartTexts>().sample_copy_failed, {{"error", installed.error()}}),
                    std::nullopt, false},
                   app);
    return;
  }
  view::open_document_paths({std::move(*installed)}, app);
}

}  // namespace shell::home
