#include "ui/log.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace ui::detail {
namespace {

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "ERROR";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Info: return "INFO";
    case LogLevel::Debug: return "DEBUG";
  }
  return "INFO";
}

}  // namespace

void log(LogLevel level, std::string_view message) {
  fmt::print(stderr, "{} ui: {}\n", level_name(level), message);
}

void fatal(std::string_view message) {
  log(LogLevel::Error, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ui::detail

