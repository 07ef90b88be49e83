/*
 * Publishes a heap-held view through one atomic pointer, so the first store wins and a reader on
 * any thread sees either nothing or the complete view.
 */
#include "app/brand_logo.h"

#include <atomic>

namespace shell {
namespace {

std::atomic<const std::string_view*> logo_cell{nullptr};

}  // namespace

void keep_brand_logo(std::string_view svg) {
  const std::string_view* expected = nullptr;
  auto* kept = new std::string_view(svg);  // lives for the whole process once set
  if (!logo_cell.compare_exchange_strong(expected, kept)) delete kept;
}

std::optional<std::string_view> brand_logo() {
  const std::string_view* kept = logo_cell.load();
  if (kept == nullptr) return std::nullopt;
  return *kept;
}

}  // namespace shell
