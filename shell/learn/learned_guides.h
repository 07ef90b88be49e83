#pragma once

// The guides the user has opened, kept as learned.json in the data folder. The application holds
// one set that every learn panel reads and marks, so a mark made in one panel is never lost to
// another panel's older copy.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ui/app.h"

namespace shell::learn {

class LearnedGuides {
 public:
  // Reads and writes `data_folder`/learned.json; none keeps the marks in memory only.
  explicit LearnedGuides(std::optional<std::filesystem::path> data_folder);

  // The file is read the first time either is asked.
  bool contains(std::string_view id);
  std::size_t count();

  // Marks the guide read. Only a new mark writes the file; a failed write logs the warning
  // "learned guides: {}" and the mark stays in memory.
  void mark_read(std::string_view id);

 private:
  const std::set<std::string, std::less<>>& ids();

  std::optional<std::filesystem::path> data_folder_;
  std::optional<std::set<std::string, std::less<>>> ids_;
};

struct LearnedGuidesGlobal {
  std::shared_ptr<LearnedGuides> guides;
};

// The application's set: the installed one, or, before the application installs one, a set kept
// in memory only.
LearnedGuides& learned_guides(ui::App& app);

// A learned.json text: an array of strings and nothing else (white space around it); repeated ids
// collapse. None when the text does not read.
std::optional<std::set<std::string, std::less<>>> parse_learned_guides(std::string_view text);
// The text of learned.json: the ids in byte order, one a line; none when an id is not UTF-8.
std::optional<std::string> learned_guides_text(const std::set<std::string, std::less<>>& ids);

}  // namespace shell::learn
