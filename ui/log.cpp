#include "ui/log.h"

#include <cstdio>
#include <cstdlib>

#include "base/log.h"

namespace ui::detail {
namespace {

constexpr std::string_view kTarget = "ui";

base::log::Level level_of(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return base::log::Level::Error;
    case LogLevel::Warn: return base::log::Level::Warn;
    case LogLevel::Info: return base::log::Level::Info;
    case LogLevel::Debug: return base::log::Level::Debug;
  }
  return base::log::Level::Info;
}

}  // namespace

void log(LogLevel level, std::string_view message) {
  if (base::log::enabled(level_of(level), kTarget)) base::log::write(level_of(level), kTarget, message);
}

void fatal(std::string_view message) {
  // A broken invariant is reported even when logging is quiet.
  std::fprintf(stderr, "[ERROR ui] %.*s\n", static_cast<int>(message.size()), message.data());
  log(LogLevel::Error, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ui::detail
