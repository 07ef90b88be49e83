#pragma once

// The model of a text data file as the table generator reads it.

#include <cstddef>
#include <string>
#include <vector>

namespace text_tables {

// What a message holds: one text, a list of texts, or rows of texts of one width.
struct Shape {
  enum class Kind { text, list, rows };
  Kind kind = Kind::text;
  std::size_t count = 1;  // texts of a list, rows of a table
  std::size_t width = 1;  // texts per row

  std::size_t text_count() const { return kind == Kind::rows ? count * width : count; }
  friend bool operator==(const Shape&, const Shape&) = default;
};

std::string describe(const Shape& shape);

struct Message {
  std::string name;
  Shape shape;
  std::vector<std::string> texts;  // row by row
};

struct Group {
  std::string name;
  std::vector<Message> messages;  // in file order
};

// One language's data file: its groups in file order.
struct DataFile {
  std::string path;
  std::vector<Group> groups;

  const Group* find(const std::string& group) const;
};

// The groups that the generated code knows, in the order they are defined: a group that
// begins with a reference to another group comes after it.
struct GroupSpec {
  const char* name;
  const char* reference_group;  // nullptr when the group begins with no reference
  const char* reference_field;
};

inline constexpr GroupSpec group_specs[] = {
    {"UiTexts", nullptr, nullptr},          {"ShellTexts", "UiTexts", "ui"},
    {"EditorTexts", "ShellTexts", "shell"}, {"StartTexts", nullptr, nullptr},
    {"AiConnectTexts", nullptr, nullptr},   {"ModelTexts", nullptr, nullptr},
    {"WidgetTexts", nullptr, nullptr},
};

// A refusal: one line naming the file, and where known the group and the message.
struct DataError {
  std::string message;
};

DataError data_error(const std::string& path, const std::string& group, const std::string& message,
                     const std::string& problem);

}  // namespace text_tables
