#pragma once

// A fresh folder per test and a logger that keeps its records, for the favourites tests.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"

namespace sound_app::dsp::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-rack-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Keeps "[LEVEL target] message" of every record while it is installed.
class RecordingLogger final : public base::log::Logger {
 public:
  static std::shared_ptr<RecordingLogger> install() {
    auto logger = std::make_shared<RecordingLogger>();
    logger->previous_ = base::log::replace_logger(logger);
    return logger;
  }
  void uninstall() { base::log::replace_logger(std::move(previous_)); }

  bool enabled(base::log::Level, std::string_view) const override { return true; }
  void log(const base::log::Record& record) override {
    lines.push_back(base::log::record_text(record));
  }
  void flush() override {}

  std::vector<std::string> lines;

 private:
  std::shared_ptr<base::log::Logger> previous_;
};

}  // namespace sound_app::dsp::testing
