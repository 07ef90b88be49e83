/*
 * Keeps one small JSON record per tab beside that tab's document and finds such pairs again by
 * their file names. A record is written to a temporary file, flushed and renamed, so a reader
 * meets either the old text or the new one. A scan first collects candidate pairs, then keeps
 * those whose document has the right file type and whose record can be parsed. Links are judged as
 * links, not by what they point to.
 */
#include "document/journal/journal.h"

#include <fcntl.h>

#include <charconv>
#include <limits>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file.h"
#include "base/json/parse.h"
#include "base/json/record.h"
#include "base/read_file_limited.h"
#include "base/utf8_lossy.h"
#include "document/journal/recovery_folder.h"
#include "document/session_file/json_text.h"
#include "platform/full_sync.h"

namespace sound_app::document {

namespace fs = std::filesystem;

namespace {

// An entry file holds a name, a path and a number; anything larger is not one.
constexpr std::uint64_t kEntryFileLimit = 1024 * 1024;

// False for a link to a folder as well as for a missing path, since symlink_status describes the
// link itself.
bool is_folder_itself(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

bool is_regular_file_itself(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// A decimal number of at most 32 bits: digits only, one leading "+" allowed.
bool is_tab_number(std::string_view stem) {
  // std::from_chars takes no plus sign, so one is stripped first: "+7" is read as "7", while "++7"
  // fails the digit test.
  if (stem.starts_with('+')) {
    stem.remove_prefix(1);
  }
  if (stem.empty()) {
    return false;
  }
  for (const char c : stem) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  // With digits ensured, overflow is what can still fail: "4294967295" passes and "4294967296"
  // does not.
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
  return error == std::errc() && end == stem.data() + stem.size();
}

// A link, a file that cannot be read within the limit and text that does not parse all give
// nothing, so scan treats them alike.
std::optional<JournalInfo> read_info_file(const fs::path& file) {
  if (!is_regular_file_itself(file)) {
    return std::nullopt;
  }
  auto bytes = base::read_file_limited(file, kEntryFileLimit);
  if (!bytes) {
    return std::nullopt;
  }
  return parse_journal_info(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void remove_tree(const fs::path& path) {
  // remove_all removes a symbolic link itself and never descends through one.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace

std::string journal_info_text(const JournalInfo& info) {
  base::json::Value value = base::json::Value::object();
  value["name"] = info.name;
  if (info.original && base::is_valid_utf8(info.original->native())) {
    value["original"] = info.original->native();
  } else {
    value["original"] = nullptr;
  }
  value["saved_at"] = info.saved_at;
  std::string text;
  if (!append_json(value, text, true)) {
    // Only the name can fail, and a display name is always UTF-8.
    text.clear();
  }
  return text;
}

std::optional<JournalInfo> parse_journal_info(std::string_view text) {
  auto value = base::json::parse(text);
  if (!value) {
    return std::nullopt;
  }
  JournalInfo info;
  // Stays empty both for null and for a missing key, so the two cases leave info.original unset.
  std::optional<std::string> original;
  auto read = base::json::RecordReader("Info")
                  .required("name", base::json::into(info.name))
                  .optional("original", base::json::into(original,
                                                         [](const base::json::Value& field)
                                                             -> base::json::Result<std::optional<std::string>> {
                                                           if (field.is_null()) {
                                                             return std::nullopt;
                                                           }
                                                           return base::json::read<std::string>(field);
                                                         }))
                  .required("saved_at", base::json::into(info.saved_at))
                  .read(*value);
  if (!read) {
    return std::nullopt;
  }
  if (original) {
    info.original = fs::path(*original);
  }
  return info;
}

bool JournalEntry::is_journal_folder() const { return document.extension() == ".journal"; }

std::optional<Journal> Journal::current() {
  const RecoveryFolder* folder = recovery_folder();
  if (folder == nullptr) {
    return std::nullopt;
  }
  return Journal(folder->path);
}

// Written without a plus sign, so tab 7 is "7.json", though scan also accepts "+7.json".
fs::path Journal::entry_file(std::uint32_t tab_id) const { return folder_ / (std::to_string(tab_id) + ".json"); }

fs::path Journal::journal_folder(std::uint32_t tab_id) const {
  return folder_ / (std::to_string(tab_id) + ".journal");
}

bool Journal::write_entry(std::uint32_t tab_id, const JournalInfo& info) const {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    return false;
  }
  const fs::path target = entry_file(tab_id);
  // In the same folder as the target, because a rename cannot cross file systems. A leftover
  // "7.json.tmp" is passed over by scan, which looks at the part after the last dot.
  fs::path temporary = target;
  temporary += ".tmp";
  base::File file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  bool written = file.is_open() && file.write_all(journal_info_text(info)).has_value() &&
                 platform::full_sync(file.fd()) == 0;
  // close() stands before the && so that it runs even after a failed write, and its own error
  // counts as a failure too.
  written = file.close().has_value() && written;
  if (written) {
    fs::rename(temporary, target, error);
    written = !error;
  }
  if (!written) {
    fs::remove(temporary, error);
    return false;
  }
  // The rename is durable only once the folder is flushed as well; the outcome of this flush does
  // not change the result.
  base::sync_path(folder_);
  return true;
}

void Journal::remove_entry(std::uint32_t tab_id) const {
  std::error_code ignored;
  // The entry file goes first: scan lists nothing without it, even if removing the document is cut
  // short.
  fs::remove(entry_file(tab_id), ignored);
  fs::remove(folder_ / (std::to_string(tab_id) + ".pdf"), ignored);
  remove_tree(journal_folder(tab_id));
}

void Journal::remove_folder() const { remove_tree(folder_); }

std::vector<JournalEntry> Journal::scan(const fs::path& folder) {
  struct Candidate {
    fs::path document;
    fs::path entry_file;
  };
  // The fixed pair is added unchecked and dropped below when it is absent. The loop cannot add it
  // twice, because "info" is not a tab number.
  std::vector<Candidate> candidates{{folder / "document.pdf", folder / "info.json"}};
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& item = it->path();
    const std::string name = item.filename().native();
    if (!base::is_valid_utf8(name)) {
      continue;
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || std::string_view(name).substr(dot + 1) != "json" ||
        !is_tab_number(std::string_view(name).substr(0, dot))) {
      continue;
    }
    // For "7.json" this tries the folder "7.journal" and falls back to "7.pdf", so the journal
    // folder wins when both exist.
    fs::path document = item;
    document.replace_extension("journal");
    if (!is_folder_itself(document)) {
      document.replace_extension("pdf");
    }
    candidates.push_back({std::move(document), item});
  }

  std::vector<JournalEntry> entries;
  for (Candidate& candidate : candidates) {
    // A folder counts only under the extension ".journal"; a folder named "7.pdf" is dropped.
    const bool kept = is_regular_file_itself(candidate.document) ||
                      (candidate.document.extension() == ".journal" && is_folder_itself(candidate.document));
    if (!kept) {
      continue;
    }
    std::optional<JournalInfo> info = read_info_file(candidate.entry_file);
    if (!info) {
      continue;
    }
    entries.push_back({folder, std::move(candidate.document), std::move(candidate.entry_file), std::move(*info)});
  }
  return entries;
}

void Journal::discard(const JournalEntry& entry) {
  std::error_code ignored;
  fs::remove(entry.entry_file, ignored);
  remove_tree(entry.document);
  // Scanned after both removals, so the removed entry no longer counts. Files that form no usable
  // entry do not keep the folder.
  if (scan(entry.folder).empty()) {
    remove_tree(entry.folder);
  }
}

}  // namespace sound_app::document
