#pragma once

// The process-wide logging facade: records with a level, a target (the module
// path of the code that logs, such as "shell::run") and a message go to one
// logger, filtered by one maximum level. Until a logger is installed they go
// to standard error as "[{LEVEL} {target}] {message}".
//
// Log through the macros: a record above the maximum level evaluates and
// formats none of its arguments.
//
//   ORV_LOG_WARN("sound_app::editor::play", "the engine refused {}", what);

#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace base::log {

// Most severe first; a record passes when its level is at most the maximum.
enum class Level : std::uint8_t { Error = 1, Warn, Info, Debug, Trace };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE".
std::string_view level_name(Level level);

struct Record {
  Level level;
  std::string_view target;
  std::string_view message;
};

// "[{LEVEL} {target}] {message}", the text of a record in every sink.
std::string record_text(const Record& record);

class Logger {
 public:
  virtual ~Logger() = default;
  // Whether a record with this level and target would be written; the facade
  // has already checked the maximum level.
  virtual bool enabled(Level level, std::string_view target) const = 0;
  virtual void log(const Record& record) = 0;
  virtual void flush() = 0;
};

// Writes each record as one line on standard error.
class StderrLogger final : public Logger {
 public:
  bool enabled(Level, std::string_view) const override { return true; }
  void log(const Record& record) override;
  void flush() override {}
};

// Installs the process's logger and maximum level, once: when a logger was
// installed before, nothing changes (not even the level) and the result is false.
bool install_logger(std::shared_ptr<Logger> logger, Level max_level);

// Puts `logger` in place of the current one, installed or not, and returns the
// previous one; for tests and for handing over between sinks.
std::shared_ptr<Logger> replace_logger(std::shared_ptr<Logger> logger);

void set_max_level(Level level);

namespace detail {
inline std::atomic<Level> max_level{Level::Warn};
bool logger_enabled(Level level, std::string_view target);
}  // namespace detail

inline Level max_level() { return detail::max_level.load(std::memory_order_relaxed); }

// The cheap check that comes first: the maximum level, then the logger's own filter.
inline bool enabled(Level level, std::string_view target) {
  return level <= max_level() && detail::logger_enabled(level, target);
}

// Hands a formatted record to the logger. Use the macros, which check first.
void write(Level level, std::string_view target, std::string_view message);

}  // namespace base::log

#define ORV_LOG(level, target, ...)                                          \
  do {                                                                       \
    if (::base::log::enabled((level), (target))) {                           \
      ::base::log::write((level), (target), ::fmt::format(__VA_ARGS__));     \
    }                                                                        \
  } while (false)

#define ORV_LOG_ERROR(target, ...) ORV_LOG(::base::log::Level::Error, target, __VA_ARGS__)
#define ORV_LOG_WARN(target, ...) ORV_LOG(::base::log::Level::Warn, target, __VA_ARGS__)
#define ORV_LOG_INFO(target, ...) ORV_LOG(::base::log::Level::Info, target, __VA_ARGS__)
#define ORV_LOG_DEBUG(target, ...) ORV_LOG(::base::log::Level::Debug, target, __VA_ARGS__)
#define ORV_LOG_TRACE(target, ...) ORV_LOG(::base::log::Level::Trace, target, __VA_ARGS__)
