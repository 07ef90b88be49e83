#pragma once

#include <filesystem>

namespace platform {

// The system's temporary folder: TMPDIR when set and not empty, else the
// per-user temporary folder the system reports (macOS), else "/tmp".
std::filesystem::path temp_folder();

}  // namespace platform
