/*
 * Holds one SVG text that is written at most once. The text is complete before `filled` is
 * released, so a thread that reads true also sees all of it, and views of it stay valid as it
 * never changes again.
 */
#include "widgets/logo/logo_source.h"

#include <atomic>
#include <mutex>

namespace ui::logo {
namespace {

struct SourceCell {
  std::once_flag once;
  std::string svg;
  std::atomic<bool> filled{false};
};

SourceCell& cell() {
  static SourceCell source;
  return source;
}

}  // namespace

bool set_logo_source(std::string svg) {
  bool stored = false;
  std::call_once(cell().once, [&] {
    cell().svg = std::move(svg);
    cell().filled.store(true, std::memory_order_release);
    stored = true;
  });
  return stored;
}

std::string_view logo_source() {
  return cell().filled.load(std::memory_order_acquire) ? std::string_view(cell().svg) : builtin_logo();
}

}  // namespace ui::logo
