#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"

namespace base::testing {

// Keeps "[LEVEL target] message" of every record logged while it lives, with
// records up to `max_level` let through; the logger and level before it come
// back when it ends.
class CapturedLog final : public base::log::Logger {
 public:
  explicit CapturedLog(base::log::Level max_level = base::log::Level::Info)
      : previous_level_(base::log::max_level()) {
    previous_ = base::log::replace_logger(std::shared_ptr<Logger>(this, [](Logger*) {}));
    base::log::set_max_level(max_level);
  }
  ~CapturedLog() override {
    base::log::replace_logger(previous_);
    base::log::set_max_level(previous_level_);
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  bool enabled(base::log::Level, std::string_view) const override { return true; }
  void log(const base::log::Record& record) override {
    lines.push_back(base::log::record_text(record));
  }
  void flush() override {}

  std::vector<std::string> lines;

 private:
  std::shared_ptr<Logger> previous_;
  base::log::Level previous_level_;
};

}  // namespace base::testing
