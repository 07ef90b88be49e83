/*
 * Resolves a stored preference byte to a language and publishes it in ui_language, the atomic that
 * text lookups read.
 */
#include "texts/language.h"

#include <algorithm>

#include "texts/system_language.h"

namespace l10n {

std::atomic<std::uint8_t> ui_language{0};

Language language_for_preference(std::uint8_t preference) {
  if (preference == follow_system_language) {
    return ui::detect_system_language();
  }
  // Caps where language_slot wraps: 9 becomes 6 (ro) here but would be slot 2 (fr) there.
  return static_cast<Language>(std::min<std::uint8_t>(preference, language_count - 1));
}

void apply_language_preference(std::uint8_t preference) {
  ui_language.store(static_cast<std::uint8_t>(language_for_preference(preference)),
                    std::memory_order_relaxed);
}

// Equal bytes skip the system query too, even when both are 255.
void update_language_preference(std::uint8_t old_preference, std::uint8_t new_preference) {
  if (new_preference != old_preference) {
    apply_language_preference(new_preference);
  }
}

}  // namespace l10n
