/*
 * Turns the parsed data files into one complete set of texts per language, all in the same order,
 * or into the first error found. English is checked alone before anything else, because the later
 * steps look up groups, shapes and placeholders in it without checking it again. Each other
 * language is then compared with English, and every language, English included, is rebuilt in the
 * order of group_specs and of English's messages. The input files stay unchanged; the result holds
 * copies of their messages.
 */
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

// The pointer leads into group.messages, so it holds only while that list is left unchanged; null
// means no message has the name.
const Message* find_message(const Group& group, const std::string& name) {
  const auto found = std::ranges::find(group.messages, name, &Message::name);
  return found == group.messages.end() ? nullptr : &*found;
}

// Stops at the first bad text. It has to pass before check_placeholders runs on the same message,
// because placeholders_of expects every brace to be closed.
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

// Each text keeps the placeholders and keystroke marks of the English text at its place, in
// any order: a translation that drops or renames one would show a raw brace or lose a value.
std::optional<DataError> check_placeholders(const DataFile& file, const Group& group,
                                            const Message& message, const Message& english) {
  // Indexing English by the same i relies on the caller having found the two shapes equal.
  for (std::size_t i = 0; i < message.texts.size(); ++i) {
    const std::vector<std::string> own = placeholders_of(message.texts[i]);
    const std::vector<std::string> expected = placeholders_of(english.texts[i]);
    // Both lists are sorted, so "{count} of {total}" matches "{total}: {count}". Repeats count: a
    // text with "{count}" twice does not match an English one that has it once.
    if (own != expected) {
      return data_error(
          file.path, group.name, message.name,
          fmt::format("placeholders {} where English has {}", listed(own), listed(expected)));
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
      // A null reference_field means the group reserves no name; testing that first keeps the
      // message name from being compared with a null pointer. A message named like the reserved
      // field is refused with the same error as an unusable name.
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
  // The loop above refuses groups that no spec knows; this one refuses specs without a group.
  // Together they let complete_with_english look up any spec in English and count on finding it.
  for (const GroupSpec& spec : group_specs) {
    if (english.find(spec.name) == nullptr) {
      return data_error(english.path, spec.name, {}, "the group is missing");
    }
  }
  return std::nullopt;
}

// Finds only what a language has too much of or has different from English. What it lacks passes
// here and is refused later by complete_with_english.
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
      // This comes before the text checks because check_placeholders walks both lists of texts in
      // step.
      if (message.shape != english_message->shape) {
        return data_error(file.path, group.name, message.name,
                          fmt::format("{} where English has {}", describe(message.shape),
                                      describe(english_message->shape)));
      }
      if (auto error = check_texts(file, group, message)) {
        return error;
      }
      if (auto error = check_placeholders(file, group, message, *english_message)) {
        return error;
      }
    }
  }
  return std::nullopt;
}

// Every message of English, in English's order, from the language's own file; a message the
// file lacks is refused, since no English text may stand in for a translation.
std::expected<LanguageTables, DataError> complete_with_english(const DataFile& file,
                                                               const DataFile& english,
                                                               const std::string& code) {
  LanguageTables tables{code, {}};
  // Walking the specs instead of the file's groups makes the order inside the file irrelevant: if
  // English has messages a, b and the file has b, a, the result is a, b.
  for (const GroupSpec& spec : group_specs) {
    const Group* own = file.find(spec.name);
    if (own == nullptr) {
      return std::unexpected(data_error(file.path, spec.name, {}, "the group is missing"));
    }
    Group& group = tables.groups.emplace_back(Group{spec.name, {}});
    // The result of find is used without a null test because check_english has already refused an
    // English file that lacks one of the groups.
    for (const Message& english_message : english.find(spec.name)->messages) {
      const Message* message = find_message(*own, english_message.name);
      if (message == nullptr) {
        return std::unexpected(
            data_error(file.path, spec.name, english_message.name,
                       fmt::format("the message is missing (English: \"{}\")",
                                   english_message.texts.front())));
      }
      group.messages.push_back(*message);
    }
  }
  return tables;
}

}  // namespace

std::expected<std::vector<LanguageTables>, DataError> build_language_tables(
    const std::vector<DataFile>& files, const std::vector<std::string>& codes) {
  // Needs at least one file, and a code for each file at the same index.
  const DataFile& english = files.front();
  if (auto error = check_english(english)) {
    return std::unexpected(*error);
  }
  std::vector<LanguageTables> languages;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // English is not compared with itself, but it still goes through complete_with_english, which
    // puts its groups in spec order.
    if (i > 0) {
      if (auto error = check_against_english(files[i], english)) {
        return std::unexpected(*error);
      }
    }
    auto tables = complete_with_english(files[i], english, codes[i]);
    if (!tables) {
      return std::unexpected(tables.error());
    }
    languages.push_back(std::move(*tables));
  }
  return languages;
}

}  // namespace text_tables
