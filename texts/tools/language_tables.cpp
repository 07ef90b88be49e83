#include "texts/tools/language_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "texts/tools/text_checks.h"

namespace text_tables {
namespace {

const GroupSpec* find_spec(const std::string& group) {
  for (const GroupSpec& spec : group_specs) {
    if (group == spec.name) {
      return &spec;
    }
  }
  return nullptr;
}

const Message* find_message(const Group& group, const std::string& name) {
  const auto found = std::ranges::find(group.messages, name, &Message::name);
  return found == group.messages.end() ? nullptr : &*found;
}

std::optional<DataError> check_texts(const DataFile& file, const Group& group,
                                     const Message& message) {
  for (const std::string& text : message.texts) {
    if (text.empty()) {
      return data_error(file.path, group.name, message.name, "a text is empty");
    }
    if (const auto problem = placeholder_problem(text)) {
      return data_error(file.path, group.name, message.name,
                        fmt::format("{} in \"{}\"", *problem, text));
    }
  }
  return std::nullopt;
}

std::optional<DataError> check_english(const DataFile& english) {
  for (const Group& group : english.groups) {
    const GroupSpec* spec = find_spec(group.name);
    if (spec == nullptr) {
      return data_error(english.path, group.name, {}, "no such group");
    }
    for (const Message& message : group.messages) {
      const bool reference =
          spec->reference_field != nullptr && message.name == spec->reference_field;
      if (reference || !is_usable_field_name(message.name)) {
        return data_error(english.path, group.name, message.name,
                          "the name cannot be a field (lower-case snake case, no C++ keyword)");
      }
      if (auto error = check_texts(english, group, message)) {
        return error;
      }
    }
  }
  for (const GroupSpec& spec : group_specs) {
    if (english.find(spec.name) == nullptr) {
      return data_error(english.path, spec.name, {}, "the group is missing");
    }
  }
  return std::nullopt;
}

std::optional<DataError> check_against_english(const DataFile& file, const DataFile& english) {
  for (const Group& group : file.groups) {
    const Group* english_group = english.find(group.name);
    if (english_group == nullptr) {
      return data_error(file.path, group.name, {}, "no such group");
    }
    for (const Message& message : group.messages) {
      const Message* english_message = find_message(*english_group, message.name);
      if (english_message == nullptr) {
        return data_error(file.path, group.name, message.name, "no such message in English");
      }
      if (message.shape != english_message->shape) {
        return data_error(file.path, group.name, message.name,
                          fmt::format("{} where English has {}", describe(message.shape),
                                      describe(english_message->shape)));
      }
      if (auto error = check_texts(file, group, message)) {
        return error;
      }
    }
  }
  return std::nullopt;
}

LanguageTables complete_with_english(const DataFile& file, const DataFile& english,
                                     const std::string& code) {
  LanguageTables tables{code, {}, 0, 0};
  for (const GroupSpec& spec : group_specs) {
    const Group& english_group = *english.find(spec.name);
    const Group* own = file.find(spec.name);
    Group& group = tables.groups.emplace_back(Group{spec.name, {}});
    for (const Message& english_message : english_group.messages) {
      const Message* message = own == nullptr ? nullptr : find_message(*own, english_message.name);
      group.messages.push_back(message != nullptr ? *message : english_message);
      tables.total_texts += english_message.texts.size();
      if (message == nullptr) {
        tables.fallback_texts += english_message.texts.size();
      }
    }
  }
  return tables;
}

}  // namespace

std::expected<std::vector<LanguageTables>, DataError> build_language_tables(
    const std::vector<DataFile>& files, const std::vector<std::string>& codes) {
  const DataFile& english = files.front();
  if (auto error = check_english(english)) {
    return std::unexpected(*error);
  }
  std::vector<LanguageTables> languages;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) {
      if (auto error = check_against_english(files[i], english)) {
        return std::unexpected(*error);
      }
    }
    languages.push_back(complete_with_english(files[i], english, codes[i]));
  }
  return languages;
}

}  // namespace text_tables
