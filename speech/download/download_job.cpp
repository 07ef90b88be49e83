/*
 * Works out which files are missing, then takes them one after another, each under a claim on its
 * final path that is shared by the whole process. Bytes flow from the HTTP agent through two
 * callbacks into the hash and a temporary file, which is renamed only after every check has
 * passed. Inner steps report either a network error or a model error, and fetch_claimed turns both
 * into one kind. The first failure or cancel ends the job, while files already moved into place
 * stay and are skipped by a later run.
 */
#include "speech/download/download_job.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "base/file.h"
#include "base/io_error.h"
#include "net/hex_digest.h"
#include "net/http_agent.h"
#include "net/sha256.h"
#include "platform/full_sync.h"
#include "speech/error.h"
#include "speech/models/model_files.h"

namespace ml {
namespace {

using doc::jobs::JobOutcome;
using sound_app::net::UpdateError;

// Setting a cancel flag does not wake the condition variable, so this interval bounds how long a
// waiting job takes to notice it.
constexpr auto kClaimPoll = std::chrono::milliseconds(50);

std::string io_text(const std::error_code& error) { return base::IoError::from_errno(error.value()).message(); }

// The final paths that a transfer of this process is writing: a second job that needs the same
// file waits for the first instead of fetching it alongside.
class TransferClaims {
 public:
  // Claims `path`, waiting while another transfer holds it; false when `cancel` was set first.
  bool claim(const std::filesystem::path& path, const std::atomic<bool>& cancel) {
    std::unique_lock lock(mutex_);
    // The test is repeated after each wake, because the wait may have timed out or another waiter
    // may have taken the path first.
    while (held_.contains(path)) {
      if (cancel.load(std::memory_order_acquire)) {
        return false;
      }
      released_.wait_for(lock, kClaimPoll);
    }
    held_.insert(path);
    return true;
  }
  void release(const std::filesystem::path& path) {
    {
      const std::lock_guard lock(mutex_);
      held_.erase(path);
    }
    // Waiters share one condition variable but may want different paths; waking just one could
    // pick a job whose file is still held.
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::set<std::filesystem::path> held_;
};

TransferClaims& transfer_claims() {
  static TransferClaims claims;
  return claims;
}

// Gives a claim back on every way out of a scope. Make one only after claim() returned true, or
// its destructor would release a path that another transfer holds.
class ClaimedPath {
 public:
  explicit ClaimedPath(std::filesystem::path path) : path_(std::move(path)) {}
  ~ClaimedPath() { transfer_claims().release(path_); }
  ClaimedPath(const ClaimedPath&) = delete;
  ClaimedPath& operator=(const ClaimedPath&) = delete;

 private:
  std::filesystem::path path_;
};

struct FileToFetch {
  const Model* model;
  const ModelFile* file;
};

// How one file's transfer ended badly: a fetch failure, a damaged file, a cancel or a failure
// of the models folder.
using TransferFailure = std::variant<UpdateError, Error>;

// A wrong size and a wrong digest both become a damaged file, named for the user. A cancel keeps
// its own kind, because run() reports it as a cancelled outcome and not as a failure.
Error job_error(const TransferFailure& failure, const ModelFile& file) {
  if (const Error* error = std::get_if<Error>(&failure)) {
    return *error;
  }
  const UpdateError& update = std::get<UpdateError>(failure);
  switch (update.kind()) {
    case sound_app::net::UpdateErrorKind::SizeMismatch:
    case sound_app::net::UpdateErrorKind::ChecksumMismatch:
      return Error::damaged(file.name);
    case sound_app::net::UpdateErrorKind::Cancelled:
      return Error::cancelled();
    default:
      return Error::download(update.message());
  }
}

class Download {
 public:
  explicit Download(ModelDownload& download) : d_(download) {}

  JobOutcome run() {
    if (d_.job->is_cancelled()) {
      return JobOutcome::cancelled();
    }
    sound_app::net::HttpAgentSettings settings;
    settings.user_agent = d_.user_agent;
    settings.ca_file = d_.ca_file;
    agent_.emplace(std::move(settings));

    std::vector<FileToFetch> fetch;
    if (d_.needed) {
      // The needed model's files go first, so they are in place before the chosen model's own
      // files are fetched. The list points into the job's record, which outlives this run.
      for (const ModelFile* file : model_files_for_platform(*d_.needed, d_.platform_key)) {
        fetch.push_back({&*d_.needed, file});
      }
    }
    for (const ModelFile* file : model_files_for_platform(d_.model, d_.platform_key)) {
      fetch.push_back({&d_.model, file});
    }
    const std::vector<Model> known = d_.needed ? std::vector{*d_.needed} : std::vector<Model>{};
    if (!model_available_here(d_.model, known, d_.platform_key)) {
      return failed(Error::not_for_this_computer(d_.model.id));
    }
    // Files already present leave the list before the sizes are added up, so progress measures
    // only what this job set out to fetch.
    std::erase_if(fetch, [&](const FileToFetch& item) { return present(item); });
    for (const FileToFetch& item : fetch) {
      total_ += item.file->size;
    }
    // Progress divides by this total; the minimum of 1 keeps it from being zero.
    total_ = std::max<std::uint64_t>(total_, 1);

    std::error_code error;
    std::filesystem::create_directories(d_.models_dir / ".partial", error);
    if (error) {
      return failed(Error::io(io_text(error)));
    }
    for (const FileToFetch& item : fetch) {
      if (auto fetched = fetch_claimed(item); !fetched) {
        return fetched.error().kind() == ErrorKind::Cancelled ? JobOutcome::cancelled() : failed(fetched.error());
      }
    }
    d_.job->set_progress(d_.notifier, 1.0F);
    return JobOutcome::done();
  }

 private:
  static JobOutcome failed(const Error& error) { return JobOutcome::failed(error.message()); }

  bool present(const FileToFetch& item) const { return model_file_present(d_.models_dir, *item.model, *item.file); }

  // Fetches a file that no other transfer of this process writes at the same time; one that
  // another transfer brought in meanwhile is not fetched again.
  std::expected<void, Error> fetch_claimed(const FileToFetch& item) {
    const std::filesystem::path final_path = model_file_path(d_.models_dir, *item.model, *item.file);
    if (!transfer_claims().claim(final_path, d_.job->cancel_flag())) {
      return std::unexpected(Error::cancelled());
    }
    const ClaimedPath claimed(final_path);
    // The file was missing when the list was made, but another job may have finished it while this
    // one waited for the claim.
    if (!present(item)) {
      if (auto transferred = transfer(item, final_path); !transferred) {
        return std::unexpected(job_error(transferred.error(), *item.file));
      }
    }
    // A file that another job brought in counts too, since its size is in the total. With files of
    // 300 and 700 bytes, the second starts at 0.3 and stands at 0.65 after 350 of its bytes.
    done_ += item.file->size;
    return {};
  }

  std::expected<void, TransferFailure> transfer(const FileToFetch& item, const std::filesystem::path& final_path) {
    if (d_.job->is_cancelled()) {
      return std::unexpected(UpdateError::cancelled());
    }
    // The file is later opened with O_EXCL, which fails if the name exists, so any leftover under
    // this name is removed first.
    const std::filesystem::path temporary = temporary_download_path(d_.models_dir, *item.model, *item.file);
    ::unlink(temporary.c_str());
    auto written = fetch_into(item, temporary);
    if (!written) {
      ::unlink(temporary.c_str());
      return std::unexpected(written.error());
    }
    std::error_code error;
    std::filesystem::create_directories(final_path.parent_path(), error);
    if (error) {
      return std::unexpected(Error::io(io_text(error)));
    }
    ::unlink(final_path.c_str());
    // The rename puts a complete, verified file under the final name in one step, so a reader does
    // not see a half-written one there.
    if (::rename(temporary.c_str(), final_path.c_str()) != 0) {
      return std::unexpected(Error::io(base::IoError::last_os_error().message()));
    }
    remember_verified_file(final_path, item.file->sha256);
    return {};
  }

  // Steps from the request to the flushed, checked temporary file.
  std::expected<void, TransferFailure> fetch_into(const FileToFetch& item, const std::filesystem::path& temporary) {
    const std::string address =
        d_.base_url + "/" + item.model->name + "/" + item.model->version + "/" + item.file->name;
    // The scheme alone is 8 characters long, so an address must have something after it. An empty
    // base URL gives an address that starts with a slash and is refused too.
    if (address.size() <= 8 || !address.starts_with("https://")) {
      return std::unexpected(UpdateError::not_https());
    }
    const std::uint64_t size = item.file->size;
    base::File file;
    sound_app::net::Sha256 hash;
    std::uint64_t received = 0;
    // A callback can only return false to stop the transfer; the reason is kept here and read once
    // the agent returns.
    std::optional<UpdateError> stopped_by;
    const sound_app::net::AnswerReader reader{
        .on_status =
            [&](std::uint16_t status) {
              if (status != 200) {
                stopped_by = UpdateError::server_status(status);
                return false;
              }
              // The temporary file is created only after a 200 status, so an error page is never
              // written to disk.
              const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
              if (fd < 0) {
                stopped_by = UpdateError::file(base::IoError::last_os_error().message());
                return false;
              }
              file = base::File(fd);
              return true;
            },
        .on_piece =
            [&](std::span<const std::uint8_t> piece) {
              received += piece.size();
              // The count is tested before the piece is written, so the file can't grow past the
              // catalogue's size. With 90 of 100 bytes received, a piece of 20 makes 110 and is
              // refused whole.
              if (received > size) {
                stopped_by = UpdateError::size_mismatch();
                return false;
              }
              hash.update(piece);
              if (auto wrote = file.write_all(piece); !wrote) {
                stopped_by = UpdateError::file(wrote.error().message());
                return false;
              }
              d_.job->set_progress(d_.notifier, static_cast<float>(done_ + received) / static_cast<float>(total_));
              if (d_.job->is_cancelled()) {
                stopped_by = UpdateError::cancelled();
                return false;
              }
              return true;
            },
    };
    const auto answer = agent_->get(address, reader, &d_.job->cancel_flag());
    if (!answer) {
      return std::unexpected(answer.error());
    }
    if (stopped_by) {
      return std::unexpected(*stopped_by);
    }
    // The callback catches only an answer that is too long; one that ended early shows up here.
    if (received != size) {
      return std::unexpected(UpdateError::size_mismatch());
    }
    if (sound_app::net::hex_digest(hash.finish()) != item.file->sha256) {
      return std::unexpected(UpdateError::checksum_mismatch());
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on a
    // file with missing contents.
    if (const int failure = platform::full_sync(file.fd()); failure != 0) {
      return std::unexpected(UpdateError::file(base::IoError::from_errno(failure).message()));
    }
    if (auto closed = file.close(); !closed) {
      return std::unexpected(UpdateError::file(closed.error().message()));
    }
    return {};
  }

  ModelDownload& d_;
  std::optional<sound_app::net::HttpAgent> agent_;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
};

}  // namespace

std::filesystem::path temporary_download_path(const std::filesystem::path& models_dir, const Model& model,
                                              const ModelFile& file) {
  // Transfers on different threads share this counter. Relaxed order is enough, because only the
  // uniqueness of the number matters, not its order against other memory.
  static std::atomic<std::uint64_t> next{0};
  const std::uint64_t n = next.fetch_add(1, std::memory_order_relaxed);
  return models_dir / ".partial" /
         (model.name + "-" + model.version + "-" + file.name + "." + std::to_string(::getpid()) + "-" +
          std::to_string(n) + ".part");
}

void download_model_job(ModelDownload download) {
  const JobOutcome outcome = Download(download).run();
  // The outcome is stored before the notification and the send, so whoever they wake already finds
  // it in the job.
  download.job->finish(outcome);
  if (outcome.is_done()) {
    download.job->set_progress(download.notifier, 1.0F);
  }
  download.job->notify(download.notifier);
  download.outcome_sender.send(outcome);
}

}  // namespace ml
