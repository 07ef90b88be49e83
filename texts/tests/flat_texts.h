#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "texts/lookup.h"
#include "texts/text_fields.h"

namespace l10n::testing {

inline void append_texts(std::vector<std::string_view>& out, std::string_view text) {
  out.push_back(text);
}

template <class T, std::size_t N>
void append_texts(std::vector<std::string_view>& out, const std::array<T, N>& texts) {
  for (const T& text : texts) append_texts(out, text);
}

// Every text of a group instance in field order, rows row by row.
template <class Group>
std::vector<std::string_view> flat_texts(const Group& group) {
  std::vector<std::string_view> out;
  for_each_field(group, [&](std::string_view, const auto& field) { append_texts(out, field); });
  return out;
}

// (message name, its texts) for every message of a group instance, in field order.
template <class Group>
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> messages(
    const Group& group) {
  std::vector<std::pair<std::string_view, std::vector<std::string_view>>> out;
  for_each_field(group, [&](std::string_view name, const auto& field) {
    std::vector<std::string_view> texts;
    append_texts(texts, field);
    out.emplace_back(name, std::move(texts));
  });
  return out;
}

// Calls check(group name, instance) for every group instance of one language.
template <class Check>
void for_each_group(Language language, Check&& check) {
  check("EditorTexts", texts<EditorTexts>(language));
  check("ShellTexts", texts<ShellTexts>(language));
  check("UiTexts", texts<UiTexts>(language));
  check("StartTexts", texts<StartTexts>(language));
  check("AiConnectTexts", texts<AiConnectTexts>(language));
  check("ModelTexts", texts<ModelTexts>(language));
  check("WidgetTexts", texts<WidgetTexts>(language));
}

inline constexpr std::array<Language, language_count> all_languages{
    Language::en, Language::de, Language::fr, Language::es,
    Language::hu, Language::sk, Language::ro};

}  // namespace l10n::testing
