#pragma once

// The entry store of the autosave journal: per tab an entry file N.json and a
// journal folder N.journal in an instance folder, found again by scanning the
// folder of an instance that is gone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::document {

// The entry file's record.
struct JournalInfo {
  std::string name;
  std::optional<std::filesystem::path> original;  // the tab's file, if any
  std::int64_t saved_at = 0;                      // seconds since 1970
  bool operator==(const JournalInfo&) const = default;
};

// The entry file's text: indented JSON of name, original and saved_at, without
// a final line break. An `original` that is not UTF-8 is written as null, so
// the entry is still found.
std::string journal_info_text(const JournalInfo& info);

// An entry file's text as a JournalInfo: an object with "name" (required),
// "original" (string or null; missing is null) and "saved_at" (required), other
// keys ignored, or an array of the three in that order. Anything else, a
// repeated key or text after the value included, is nothing.
std::optional<JournalInfo> parse_journal_info(std::string_view text);

// One entry that a scan found.
struct JournalEntry {
  std::filesystem::path folder;      // the instance folder
  std::filesystem::path document;    // N.journal, N.pdf or document.pdf
  std::filesystem::path entry_file;  // N.json or info.json
  JournalInfo info;
  bool operator==(const JournalEntry&) const = default;

  // Whether the document is a journal folder, the only kind this program offers.
  bool is_journal_folder() const;
};

class Journal {
 public:
  explicit Journal(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The journal in this instance's recovery folder; nothing without one.
  static std::optional<Journal> current();

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path entry_file(std::uint32_t tab_id) const;
  std::filesystem::path journal_folder(std::uint32_t tab_id) const;

  // Writes N.json through N.json.tmp, flushed to the disk before the rename.
  // False when any step failed; an older entry file then stays as it was.
  [[nodiscard]] bool write_entry(std::uint32_t tab_id, const JournalInfo& info) const;
  // Removes N.json, N.pdf and N.journal, ignoring failures.
  void remove_entry(std::uint32_t tab_id) const;
  // Removes the whole instance folder with its lock file, ignoring failures.
  void remove_folder() const;

  // The entries of an instance folder: "document.pdf" with "info.json" first,
  // then each readable N.json (N a decimal number of at most 32 bits, one
  // leading "+" allowed) with its N.journal folder or N.pdf file. Symbolic
  // links are never followed.
  static std::vector<JournalEntry> scan(const std::filesystem::path& folder);
  // Removes the entry file and the document; the instance folder goes with its
  // last entry. Failures are ignored; links are removed, never followed.
  static void discard(const JournalEntry& entry);

 private:
  std::filesystem::path folder_;
};

}  // namespace sound_app::document
