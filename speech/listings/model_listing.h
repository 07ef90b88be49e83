#pragma once

// The catalogue listings of the shared models folder: each application that shares the folder
// lists the model versions of its catalogue in `.catalogues`, and every start removes the
// versions of its own models that no recent listing names, listings not renewed for 120 days
// and temporary download files older than a day. Runs in the background and reports nothing.
//
// A recent listing that cannot be read (a read error, too large, not UTF-8) might name versions
// that another application still needs, so a run that meets one removes no version at all.

#include <filesystem>
#include <string>
#include <string_view>

#include "speech/model_environment.h"

namespace ml {

inline constexpr std::size_t kListingNameChars = 96;
inline constexpr std::uint64_t kListingLimit = 65'536;

// The bundle identifier with every character but ASCII letters, digits, "-" and "." made "_",
// cut after 96 characters, and ".txt".
std::string listing_file_name(std::string_view bundle_id);

// One line "{name}/{version}" per catalogue model, in catalogue order.
std::string listing_text(const ModelCatalog& catalog);

void write_model_catalogue(const ModelEnvironment& environment, const std::filesystem::path& models_dir);

}  // namespace ml
