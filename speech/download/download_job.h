#pragma once

// The body of one model download: fetches every file that the model, and the model it needs,
// still lack here, streams each into a temporary file while hashing it, checks its size and
// digest against the catalogue, flushes it and moves it into place. Ends with exactly one
// outcome, stored in the job and sent on the outcome channel.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "speech/jobs/jobs.h"
#include "speech/jobs/outcome_channel.h"
#include "speech/models/catalog.h"

namespace ml {

inline constexpr std::uint64_t kDownloadPieceBytes = 65'536;

struct ModelDownload {
  std::string user_agent;
  std::filesystem::path models_dir;
  std::string base_url;
  Model model;
  // The catalogue's record of the model that `model` needs, when it has one.
  std::optional<Model> needed;
  std::string platform_key;
  std::optional<std::filesystem::path> ca_file;
  std::shared_ptr<doc::jobs::Job> job;
  doc::jobs::NotifySender notifier;
  doc::jobs::OutcomeSender<doc::jobs::JobOutcome> outcome_sender;
};

void download_model_job(ModelDownload download);

// "{name}-{version}-{file}.{pid}-{n}.part" in the temporary folder, where n counts the
// temporary files of this process, so that no two transfers share one.
std::filesystem::path temporary_download_path(const std::filesystem::path& models_dir, const Model& model,
                                              const ModelFile& file);

}  // namespace ml
