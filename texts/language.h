#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace l10n {

// The interface languages, by the index that the language preference stores.
enum class Language : std::uint8_t { en = 0, de = 1, fr = 2, es = 3, hu = 4, sk = 5, ro = 6 };

inline constexpr std::size_t language_count = 7;

// The two-letter codes in Language order.
inline constexpr std::array<std::string_view, language_count> language_codes{"en", "de", "fr", "es",
                                                                             "hu", "sk", "ro"};

// The language preference byte that means "follow the system's preferred languages".
inline constexpr std::uint8_t follow_system_language = 255;

// The current interface language. Written on the main thread at start-up and when the
// language preference changes; read wherever a text is built. Reads 0 (English) until
// start-up writes it.
extern std::atomic<std::uint8_t> ui_language;

// Maps ui_language modulo 7 to the instance slot; the identity, so that a byte of 0 to 6 is
// the language it names and every other byte still selects one of the seven.
inline constexpr std::array<std::uint8_t, language_count> language_slots{0, 1, 2, 3, 4, 5, 6};

// The instance slot 0..6 that a byte of ui_language selects: any byte selects one.
constexpr std::size_t language_slot(std::uint8_t byte) {
  return language_slots[static_cast<unsigned>(byte) % static_cast<unsigned>(language_count)];
}

inline Language current_language() {
  return static_cast<Language>(language_slot(ui_language.load(std::memory_order_relaxed)));
}

constexpr std::string_view language_code(Language language) {
  return language_codes[language_slot(static_cast<std::uint8_t>(language))];
}

// The language a preference byte asks for: the system's for 255, else the byte capped at 6.
Language language_for_preference(std::uint8_t preference);

// Start-up: stores the language of the preference byte in ui_language.
void apply_language_preference(std::uint8_t preference);

// A preferences update: ui_language follows the new byte only when it differs from the old.
void update_language_preference(std::uint8_t old_preference, std::uint8_t new_preference);

}  // namespace l10n
