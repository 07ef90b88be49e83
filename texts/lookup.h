#pragma once

// The localised texts: seven constant instances of each text group, one per Language,
// generated at build time from texts/data/<code>.json. Field names and the English texts
// are in texts/data/en.json (and beside each field of the generated texts/text_groups.h).

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "texts/language.h"
#include "texts/text_groups.h"

namespace l10n {

// The instance of a group for one language.
template <class Group>
const Group& texts(Language language) {
  return GroupInstances<Group>::table[language_slot(static_cast<std::uint8_t>(language))];
}

namespace detail {

// The instance that each byte of ui_language selects, worked out at compile time.
template <class Group>
inline constexpr auto instance_of_byte = [] {
  std::array<const Group*, 256> instances{};
  for (std::size_t byte = 0; byte < instances.size(); ++byte) {
    instances[byte] = &GroupInstances<Group>::table[language_slot(static_cast<std::uint8_t>(byte))];
  }
  return instances;
}();

}  // namespace detail

// The current language's instance of a group: two loads, no allocation, no search.
template <class Group>
const Group& texts() {
  return *detail::instance_of_byte<Group>[ui_language.load(std::memory_order_relaxed)];
}

// A text as a function value, for tables that hold labels rather than texts.
using TextGetter = std::string_view (*)();

// A (title, explanation) pair of one language's editor texts, for the guide tables.
using TitledText = std::pair<std::string_view, std::string_view>;
using TitledTextGetter = TitledText (*)(const EditorTexts&);

namespace detail {

template <class Member>
struct MemberOf;
template <class Group>
struct MemberOf<std::string_view Group::*> {
  using type = Group;
};

template <auto Field>
std::string_view current_text() {
  using Group = typename MemberOf<decltype(Field)>::type;
  return texts<Group>().*Field;
}

template <auto Title, auto Explanation>
TitledText titled_text(const EditorTexts& editor) {
  return {editor.*Title, editor.*Explanation};
}

template <std::size_t N>
struct FixedLabel {
  char bytes[N];
  consteval FixedLabel(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      bytes[i] = text[i];
    }
  }
};

template <FixedLabel Label>
std::string_view fixed_text() {
  return std::string_view(Label.bytes, sizeof(Label.bytes) - 1);
}

}  // namespace detail

// getter<&EditorTexts::param_threshold>() reads the field in the language current at the call.
template <auto Field>
inline constexpr TextGetter getter = &detail::current_text<Field>;

// titled_getter<&EditorTexts::export_title, &EditorTexts::export_explanation>.
template <auto Title, auto Explanation>
inline constexpr TitledTextGetter titled_getter = &detail::titled_text<Title, Explanation>;

// A label of the getter shape that is the same in every language ("1 kHz", "50 Hz").
template <detail::FixedLabel Label>
inline constexpr TextGetter fixed_label = &detail::fixed_text<Label>;

// The columns of an effect row of EditorTexts::effects, which is indexed by rack identifier.
enum EffectColumn : std::size_t {
  effect_label = 0,
  effect_description = 1,
  effect_technical_name = 2
};

}  // namespace l10n
