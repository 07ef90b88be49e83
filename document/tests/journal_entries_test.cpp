/*
 * Checks the small JSON entry that the autosave journal keeps for each document, and the folder
 * operations built on it, against real files in a temporary folder. The text tests turn a
 * JournalInfo into JSON and parse JSON back, including input that must be refused. The folder
 * tests lay out entry files, journal folders and PDFs by hand, let Journal::scan, discard and the
 * remove calls work on them, and compare the names that are left. Symbolic links mark the places
 * where an operation must stop at the folder's edge.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "document/journal/journal.h"

namespace sound_app::document {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;

// Comparing names instead of a count makes a failed check show which file was left over or lost.
// Links and folders are listed too, one level deep.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

constexpr std::string_view kInfo = R"({"name": "Take", "original": null, "saved_at": 5})";

TEST(JournalInfo, EntryFileTextIsIndentedInItsOrderWithoutFinalLineBreak) {
  EXPECT_EQ(journal_info_text({"Interview", fs::path("/home/me/Interview.wav"), 1700000000}),
            "{\n  \"name\": \"Interview\",\n  \"original\": \"/home/me/Interview.wav\",\n"
            "  \"saved_at\": 1700000000\n}");
  EXPECT_EQ(journal_info_text({"Untitled", std::nullopt, 0}),
            "{\n  \"name\": \"Untitled\",\n  \"original\": null,\n  \"saved_at\": 0\n}");
}

// The bytes ff and fe never occur in UTF-8, so the path cannot go into the JSON text. Only the
// path is given up: name and time survive the round trip.
TEST(JournalInfo, PathThatIsNotUtf8IsWrittenAsNull) {
  const std::string text = journal_info_text({"Take", fs::path("/tmp/\xff\xfe.wav"), 3});
  const auto info = parse_journal_info(text);
  ASSERT_TRUE(info.has_value()) << text;
  EXPECT_EQ(*info, (JournalInfo{"Take", std::nullopt, 3}));
}

TEST(JournalInfo, ReadsObjectsAndArraysAndRefusesTheRest) {
  struct Row {
    std::string_view text;
    std::optional<JournalInfo> expected;
  };
  // In the object form key order is free and unknown keys are ignored; in the array form the
  // position decides: name, original, saved_at. An object may leave out original but neither of
  // the others. saved_at must be an integer that fits 64 signed bits, so -9223372036854775808 is
  // read, while 9223372036854775808, one past the greatest value, is refused. A repeated name or
  // text after the closing brace refuses the whole input.
  const std::vector<Row> rows = {
      {R"({"saved_at": 7, "name": "A", "original": "/x.wav", "more": [1]})", JournalInfo{"A", fs::path("/x.wav"), 7}},
      {R"({"name": "A", "saved_at": -9223372036854775808})", JournalInfo{"A", std::nullopt, INT64_MIN}},
      {R"(["A", null, 300])", JournalInfo{"A", std::nullopt, 300}},
      {R"(  ["A", "/y", 1]  )", JournalInfo{"A", fs::path("/y"), 1}},
      {R"({"name": "A", "name": "B", "saved_at": 1})", std::nullopt},
      {R"({"saved_at": 1})", std::nullopt},
      {R"({"name": "A"})", std::nullopt},
      {R"({"name": "A", "saved_at": 1.5})", std::nullopt},
      {R"({"name": "A", "saved_at": 9223372036854775808})", std::nullopt},
      {R"({"name": 3, "saved_at": 1})", std::nullopt},
      {R"({"name": "A", "original": 4, "saved_at": 1})", std::nullopt},
      {R"({"name": "A", "saved_at": 1} x)", std::nullopt},
      {R"("A")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(parse_journal_info(row.text), row.expected);
  }
}

TEST(JournalEntries, WriteAndRemoveAnEntry) {
  TempFolder temp;
  const Journal journal(temp / "instance");
  ASSERT_TRUE(journal.write_entry(7, {"Take", std::nullopt, 12}));
  EXPECT_EQ(base::testing::read_file_text(temp / "instance" / "7.json"), journal_info_text({"Take", std::nullopt, 12}));
  // A successful write leaves no temporary file behind, only the entry under its final name.
  EXPECT_FALSE(fs::exists(temp / "instance" / "7.json.tmp"));

  fs::create_directories(journal.journal_folder(7) / "chunks");
  temp.write("instance/7.pdf", "pdf");
  temp.write("instance/8.json", kInfo);
  // Removal goes by number: 7.json, the folder 7.journal with its contents and 7.pdf all go, while
  // entry 8 stays.
  journal.remove_entry(7);
  EXPECT_EQ(names_in(temp / "instance"), (std::set<std::string>{"8.json"}));
}

TEST(JournalEntries, FailedEntryWriteIsReportedAndKeepsTheOldFile) {
  TempFolder temp;
  const Journal journal(temp.path());
  // A folder where the entry's temporary file would go makes the write fail.
  fs::create_directories(temp / "3.json.tmp" / "inside");
  temp.write("3.json", kInfo);
  // The write must fail before it touches 3.json, so the old text is still there whole.
  EXPECT_FALSE(journal.write_entry(3, {"New", std::nullopt, 1}));
  EXPECT_EQ(base::testing::read_file_text(temp / "3.json"), kInfo);
}

TEST(JournalScan, FindsEntriesByTheirNames) {
  TempFolder temp;
  // The stem is read as an unsigned 32-bit number: 4294967295 is the greatest that fits, and
  // 4294967296 is refused below. One leading plus sign and leading zeros are accepted.
  const std::vector<std::string> accepted = {"+7", "4294967295", "0012"};
  const std::vector<std::string> refused = {"7.json.tmp", "x.json", "4294967296.json", "-1.json", "+.json",
                                            "++7.json", "7.JSON", "9.jsonx"};
  for (const std::string& stem : accepted) {
    temp.write(stem + ".json", kInfo);
    fs::create_directories(temp / (stem + ".journal"));
  }
  for (const std::string& name : refused) {
    temp.write(name, kInfo);
    // Refused names get a journal folder as well, for example 7.journal for 7.JSON, so a missing
    // document cannot be what keeps them out of the result.
    fs::create_directories(temp / (fs::path(name).stem().string() + ".journal"));
  }
  std::set<std::string> found;
  for (const JournalEntry& entry : Journal::scan(temp.path())) {
    EXPECT_TRUE(entry.is_journal_folder());
    EXPECT_EQ(entry.folder, temp.path());
    EXPECT_EQ(entry.info, (JournalInfo{"Take", std::nullopt, 5}));
    found.insert(entry.entry_file.filename().string());
    // The document is found by the stem as it is spelled, not by its number: 0012.json belongs to
    // 0012.journal, not to 12.journal.
    EXPECT_EQ(entry.document.stem(), entry.entry_file.stem());
  }
  EXPECT_EQ(found, (std::set<std::string>{"+7.json", "4294967295.json", "0012.json"}));
}

TEST(JournalScan, KeepsOnlyEntriesWhoseDocumentExists) {
  TempFolder temp;
  // The one entry without a number: its document is document.pdf, not info.pdf, and it must come
  // first in the result.
  temp.write("info.json", kInfo);
  temp.write("document.pdf", "pdf");
  temp.write("1.json", kInfo);
  temp.write("1.pdf", "pdf");
  temp.write("2.json", kInfo);  // no document at all
  temp.write("3.json", "{broken");
  // The journal folder exists, so only the unreadable info keeps entry 3 out.
  fs::create_directories(temp / "3.journal");
  temp.write("4.json", kInfo);
  fs::create_directories(temp / "elsewhere");
  // A link does not count as a document, whether it leads to a folder, as here, or to a regular
  // file, as for entry 5.
  fs::create_symlink(temp / "elsewhere", temp / "4.journal");
  temp.write("5.json", kInfo);
  temp.write("real.pdf", "pdf");
  fs::create_symlink(temp / "real.pdf", temp / "5.pdf");

  std::vector<std::string> documents;
  for (const JournalEntry& entry : Journal::scan(temp.path())) {
    documents.push_back(entry.document.filename().string());
  }
  ASSERT_FALSE(documents.empty());
  EXPECT_EQ(documents.front(), "document.pdf");
  EXPECT_EQ(std::set<std::string>(documents.begin(), documents.end()),
            (std::set<std::string>{"document.pdf", "1.pdf"}));
}

TEST(JournalDiscard, RemovesTheEntryAndTheFolderWithItsLastEntry) {
  TempFolder temp;
  const fs::path instance = temp / "0123456789abcdef";
  for (const char* stem : {"1", "2"}) {
    temp.write(fs::path("0123456789abcdef") / (std::string(stem) + ".json"), kInfo);
    temp.write(fs::path("0123456789abcdef") / (std::string(stem) + ".journal") / "state.json", "{}");
  }
  // The lock file is not an entry, so it must not keep the folder alive once the last entry is
  // discarded.
  temp.write("0123456789abcdef/session.lock", "");
  std::vector<JournalEntry> entries = Journal::scan(instance);
  ASSERT_EQ(entries.size(), 2u);
  Journal::discard(entries[0]);
  EXPECT_EQ(Journal::scan(instance).size(), 1u);
  Journal::discard(entries[1]);
  EXPECT_FALSE(fs::exists(instance));
}

TEST(JournalDiscard, NeverFollowsALinkOutOfTheFolder) {
  TempFolder temp;
  const fs::path outside = temp / "outside";
  temp.write("outside/precious.wav", "audio");
  temp.write("instance/1.json", kInfo);
  fs::create_directories(temp / "instance" / "1.journal");
  temp.write("instance/1.journal/state.json", "{}");
  // One link sits inside the journal folder and one beside the entry. Discarding has to delete the
  // links themselves and never descend into what they point at.
  fs::create_symlink(outside, temp / "instance" / "1.journal" / "chunks");
  fs::create_symlink(outside, temp / "instance" / "link");
  const std::vector<JournalEntry> entries = Journal::scan(temp / "instance");
  ASSERT_EQ(entries.size(), 1u);
  Journal::discard(entries[0]);
  EXPECT_FALSE(fs::exists(temp / "instance"));
  EXPECT_EQ(base::testing::read_file_text(outside / "precious.wav"), "audio");

  temp.write("other/2.json", kInfo);
  fs::create_symlink(outside, temp / "other" / "2.journal");
  // Here the journal folder itself is the link, and the removal goes through a Journal by number
  // instead of through a scanned entry.
  Journal(temp / "other").remove_entry(2);
  Journal(temp / "other").remove_folder();
  EXPECT_FALSE(fs::exists(temp / "other"));
  EXPECT_EQ(base::testing::read_file_text(outside / "precious.wav"), "audio");
}

}  // namespace
}  // namespace sound_app::document
