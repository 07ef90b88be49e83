#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "texts/language.h"

namespace l10n::testing {

// Restores ui_language when a test ends.
class UiLanguageGuard {
 public:
  UiLanguageGuard() : saved_(ui_language.load()) {}
  ~UiLanguageGuard() { ui_language.store(saved_); }

 private:
  std::uint8_t saved_;
};

// Sets the locale variables that the preferred languages come from for one test (unset
// where the value is empty) and puts the old values back afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* language, const char* lc_all, const char* lc_messages,
                    const char* lang) {
    const char* values[] = {language, lc_all, lc_messages, lang};
    for (int i = 0; i < 4; ++i) {
      const char* old = std::getenv(names_[i]);
      saved_.push_back(old == nullptr ? std::nullopt : std::optional<std::string>(old));
      set(names_[i], values[i]);
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 4; ++i) {
      set(names_[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
  }

 private:
  static void set(const char* name, const char* value) {
    if (value == nullptr || *value == '\0') {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }

  static constexpr const char* names_[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace l10n::testing
