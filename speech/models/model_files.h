#pragma once

// A catalogue model's files on this computer: which belong here, where they live in the models
// folder (models folder / name / version / file name), whether they are there, and whether
// they are intact. The full SHA-256 check reads a file once per process; later checks of the
// same (path, digest) pair compare sizes only.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "speech/error.h"
#include "speech/models/catalog.h"

namespace ml {

// The platform key of this build, which a file's `platform` names when it serves only here.
#ifdef __APPLE__
inline constexpr std::string_view kPlatformKey = "macos-x86_64";
#else
inline constexpr std::string_view kPlatformKey = "linux-x86_64";
#endif

inline constexpr std::size_t kHashBufferBytes = 1'048'576;

// The first model with exactly this id, or null.
const Model* find_model(std::span<const Model> models, std::string_view id);

// The model's files without a platform or for `platform_key`, in catalogue order.
std::vector<const ModelFile*> model_files_for_platform(const Model& model, std::string_view platform_key);

std::filesystem::path model_file_path(const std::filesystem::path& models_dir, const Model& model,
                                      const ModelFile& file);

// Whether the file's path names a regular file (links followed) of exactly its catalogue size.
bool model_file_present(const std::filesystem::path& models_dir, const Model& model, const ModelFile& file);

// Whether the model, and the model it needs, have files for this platform.
bool model_available_here(const Model& model, std::span<const Model> models, std::string_view platform_key);

// The bytes a download of the model and the model it needs fetches, present files included.
std::uint64_t model_download_size(const Model& model, std::span<const Model> models, std::string_view platform_key);

// The paths of the model's files for this platform once each is present and matches its digest:
// NotForThisComputer, NotInstalled (the model's id), Damaged (the file's name) or Io.
[[nodiscard]] std::expected<std::vector<std::filesystem::path>, Error> verified_model_paths(
    const std::filesystem::path& models_dir, const Model& model, std::string_view platform_key);

// Records that the file at `path` was read whole in this process and its digest was `sha256`.
void remember_verified_file(const std::filesystem::path& path, std::string_view sha256);

// Removes the folder `folder_name` of the models folder (a link: the link only) and forgets the
// verified files below it; a folder that is not there counts as removed.
[[nodiscard]] std::expected<void, Error> remove_model_folder(const std::filesystem::path& models_dir,
                                                             std::string_view folder_name);

// How many files the checks of this process have read whole.
std::uint64_t verified_file_reads();

}  // namespace ml
