/*
 * Parses the embedded manifest text into one catalogue that the whole process shares. Later
 * callers wait for the first one's parse and then get the same object, so the reference stays good
 * until static destruction.
 */
#include "speech/models/catalog.h"

#include <mutex>
#include <optional>

#include "base/panic_note.h"
#include "base/utf8_lossy.h"

namespace ml {
namespace detail {
// Generated from speech/models/manifest.toml at build time.
std::string_view built_in_manifest_bytes();
}  // namespace detail

std::string_view built_in_manifest() { return detail::built_in_manifest_bytes(); }

const ModelCatalog& ModelCatalog::get() {
  static std::once_flag once;
  static std::optional<ModelCatalog> catalog;
  std::call_once(once, [] {
    const std::string_view text = built_in_manifest();
    // The UTF-8 test runs first, so bad bytes give this fixed message and never reach the TOML
    // parser.
    auto parsed = base::is_valid_utf8(text) ? parse_model_manifest(text)
                                      : std::unexpected(Error::manifest("the text is not valid UTF-8"));
    if (!parsed) {
      base::fatal("models/manifest.toml is checked by a test: " + parsed.error().debug());
    }
    catalog.emplace(std::move(*parsed));
  });
  return *catalog;
}

}  // namespace ml
