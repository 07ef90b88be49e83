/*
 * Holds the process's one logger in an atomic shared pointer and passes records to it. A record
 * that clears the inline level check goes through logger_enabled() and then write(), and each
 * loads the pointer anew, so a logger swapped in between may receive a record that its predecessor
 * accepted. The loaded copy keeps a logger alive until its call returns, even if another thread
 * replaces it.
 */
#include "base/log.h"

#include <unistd.h>

#include <cerrno>

namespace base::log {

namespace {

struct LoggerSlot {
  std::atomic<std::shared_ptr<Logger>> logger{std::make_shared<StderrLogger>()};
  std::atomic<bool> installed{false};
};

LoggerSlot& slot() {
  static LoggerSlot* const instance = new LoggerSlot;  // never destroyed: logging may outlive statics
  return *instance;
}

}  // namespace

std::string_view level_name(Level level) {
  switch (level) {
    case Level::Error:
      return "ERROR";
    case Level::Warn:
      return "WARN";
    case Level::Info:
      return "INFO";
    case Level::Debug:
      return "DEBUG";
    case Level::Trace:
      return "TRACE";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "TRACE";
}

std::string record_text(const Record& record) {
  return fmt::format("[{} {}] {}", level_name(record.level), record.target, record.message);
}

void StderrLogger::log(const Record& record) {
  const std::string line = record_text(record) + '\n';
  // One write per line keeps lines of different threads apart. A failing
  // standard error has nowhere to report to, so the rest of the line is dropped.
  std::string_view rest = line;
  while (!rest.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    // An interrupted call wrote nothing, so the same rest is tried again; a short write goes on
    // from where it stopped.
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool install_logger(std::shared_ptr<Logger> logger, Level max_level) {
  bool expected = false;
  // Of several threads calling at once, exactly one turns the flag from false to true. The logger
  // must not be null, as records are passed on through the pointer unchecked.
  if (!slot().installed.compare_exchange_strong(expected, true)) {
    return false;
  }
  slot().logger.store(std::move(logger));
  set_max_level(max_level);
  return true;
}

std::shared_ptr<Logger> replace_logger(std::shared_ptr<Logger> logger) {
  // The installed flag stays as it is, so a first install_logger() can still succeed after this
  // and take the place of the logger given here.
  return slot().logger.exchange(std::move(logger));
}

void set_max_level(Level level) { detail::max_level.store(level, std::memory_order_relaxed); }

bool detail::logger_enabled(Level level, std::string_view target) {
  return slot().logger.load()->enabled(level, target);
}

void write(Level level, std::string_view target, std::string_view message) {
  slot().logger.load()->log(Record{level, target, message});
}

}  // namespace base::log
