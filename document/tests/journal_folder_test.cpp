/*
 * Checks how a document is turned into container data and written as a journal folder: one
 * state.json beside a chunks folder with one file per chunk. The order of the writes is the main
 * point. New chunks go in first, then the state, and only then are chunks dropped that the state
 * no longer needs, so a failed write leaves the chunks of the earlier state in place. Failures are
 * provoked by putting folders or files where a write has to land. The container tests then check
 * which source data a single file carries along and that a session carries none.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/json/parse.h"
#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "document/document_value.h"
#include "document/journal/journal_folder.h"
#include "document/session_file/entry_name.h"
#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;
using testing::file_document;
using testing::ramp_audio;

// The lowest byte is the first letter: 69 is i, 58 is X, 4d is M and 4c is L.
constexpr std::uint32_t kIxml = 0x4c4d5869;  // "iXML"

std::set<std::string> chunk_files(const JournalDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path / "chunks")) names.insert(entry.path().filename());
  return names;
}

// Builds the names the chunk files must have, hex id, a dot and the kind, so that the set can be
// compared directly with chunk_files.
std::set<std::string> chunk_names(const ContainerData& data) {
  std::set<std::string> names;
  for (const auto& [id, chunk] : data.chunks) names.insert(chunk_id_to_hex(id) + "." + chunk.kind);
  return names;
}

ContainerData container_of(const Document& document) {
  auto data = journal_container(document, {}, {}, {});
  // A gtest ASSERT only works in a function returning void, so a failure is recorded here and the
  // test goes on with an empty container.
  EXPECT_TRUE(data.has_value());
  return data.value_or(ContainerData{});
}

// Two blocks of samples; `mark` changes one sample of the second block.
Document two_block_file(float mark = 0.0f) {
  dsp::AudioBuffer audio = ramp_audio(1, kBlockFrames + 100);
  // The sample is overwritten even for the default mark, so two files made with different marks
  // differ in this sample alone and share their first block.
  audio.channels[0][kBlockFrames + 5] = mark;
  return file_document(std::move(audio));
}

TEST(JournalFolder, WritesEachChunkOnceAndDropsStaleOnesOnlyAfterTheState) {
  TempFolder temp;
  const Journal journal(temp.path());
  std::optional<JournalDir> dir = prepare_journal_dir(journal, 4);
  ASSERT_TRUE(dir.has_value());
  EXPECT_EQ(dir->path, temp / "4.journal");

  const ContainerData first = container_of(two_block_file());
  auto written = write_journal_folder(*dir, first, 1000);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  EXPECT_EQ(written->chunk_files, 2u);
  EXPECT_EQ(chunk_files(*dir), chunk_names(first));

  // The same data again: JournalDir remembers the chunks that are already there, so state.json is
  // the only file written and accounts for all the bytes.
  written = write_journal_folder(*dir, first, 1001);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->chunk_files, 0u);
  EXPECT_EQ(written->bytes, fs::file_size(dir->path / "state.json"));

  // One edited block: its new chunk is added, the replaced one goes after the state.
  const ContainerData edited = container_of(two_block_file(7.0f));
  std::set<std::string> both = chunk_names(first);
  both.merge(chunk_names(edited));
  // Three names, not four: the untouched first block has the same id in both versions, and only
  // the second block exists twice.
  ASSERT_EQ(both.size(), 3u);
  fs::remove(dir->path / "state.json");
  fs::create_directory(dir->path / "state.json");  // the state cannot replace a folder
  EXPECT_FALSE(write_journal_folder(*dir, edited, 1002).has_value());
  // The state was not written, so nothing may be dropped yet: the old second block is still there
  // beside the new one.
  EXPECT_EQ(chunk_files(*dir), both);

  fs::remove(dir->path / "state.json");
  written = write_journal_folder(*dir, edited, 1003);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->chunk_files, 0u);  // the new chunk was kept from the failed write
  // With the state in place the replaced block goes, which leaves two files.
  EXPECT_EQ(chunk_files(*dir), chunk_names(edited));

  // A fresh listing knows the chunk files and ignores everything else.
  base::testing::write_file(dir->path / "chunks" / ".Ab12cD.tmp", "partial");
  base::testing::write_file(dir->path / "chunks" / "notes.txt", "foreign");
  std::optional<JournalDir> listed = prepare_journal_dir(journal, 4);
  ASSERT_TRUE(listed.has_value());
  // The listing made from disk must equal the knowledge built up by the writes; otherwise a
  // restarted journal would write chunks again or count on files that are not there.
  EXPECT_EQ(listed->known, dir->known);
}

TEST(JournalFolder, AChunkThatCannotBeRenamedFailsTheWriteAndLeavesNoTemporary) {
  TempFolder temp;
  std::optional<JournalDir> dir = prepare_journal_dir(Journal(temp.path()), 5);
  ASSERT_TRUE(dir.has_value());
  const ContainerData data = container_of(two_block_file());
  const std::set<std::string> names = chunk_names(data);
  const std::string blocked = *names.begin();
  // A file cannot be renamed over a folder, so exactly one of the two chunks fails.
  fs::create_directories(dir->path / "chunks" / blocked / "inside");

  EXPECT_FALSE(write_journal_folder(*dir, data, 1000).has_value());
  // The state must not be written when a chunk is missing, because it would refer to data that is
  // not on disk.
  EXPECT_FALSE(fs::exists(dir->path / "state.json"));
  // The folder in the way bears the name of a chunk and is listed like a file, so the set equals
  // the expected names only if no temporary file is left.
  EXPECT_EQ(chunk_files(*dir), names);  // the other chunk, whole, beside the folder in the way
  EXPECT_TRUE(fs::is_directory(dir->path / "chunks" / blocked));

  fs::remove_all(dir->path / "chunks" / blocked);
  auto written = write_journal_folder(*dir, data, 1001);
  ASSERT_TRUE(written.has_value()) << written.error().display();
  // The chunk that did get through counts as known after the failed call, so the retry writes one
  // file, not two.
  EXPECT_EQ(written->chunk_files, 1u);  // only the one that failed
  EXPECT_EQ(chunk_files(*dir), names);
}

TEST(JournalFolder, StateIsOneCompactObjectInKeyOrder) {
  TempFolder temp;
  std::optional<JournalDir> dir = prepare_journal_dir(Journal(temp.path()), 1);
  ASSERT_TRUE(dir.has_value());
  ContainerData data = container_of(file_document(ramp_audio(2, 10)));
  data.parts["view"] = session::Json::object({{"zoom", 2}});
  ASSERT_TRUE(write_journal_folder(*dir, data, 1700000000).has_value());
  const std::string text = base::testing::read_file_text(dir->path / "state.json");
  EXPECT_TRUE(text.starts_with(R"({"manifest":{"format":"sound",)")) << text.substr(0, 80);
  // No value in this document contains a space, so any space or line break would come from the
  // layout.
  EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
  const auto value = base::json::parse(text);
  ASSERT_TRUE(value.has_value());
  std::vector<std::string> keys;
  for (const auto& [key, member] : value->items()) keys.push_back(key);
  // Alphabetical order would put document first, so this also shows that the keys keep the order
  // in which they were written.
  EXPECT_EQ(keys, (std::vector<std::string>{"manifest", "document", "parts"}));
  EXPECT_EQ((*value)["parts"], session::Json::object({{"view", {{"zoom", 2}}}}));
  EXPECT_EQ((*value)["manifest"]["modified"], 1700000000);
}

TEST(JournalFolder, FolderThatCannotBeMadeGivesNoJournalWithAWarning) {
  TempFolder temp;
  temp.write("2.journal", "a file in the way");
  base::testing::CapturedLog log(base::log::Level::Warn);
  // The caller gets an empty optional and one warning, not an exception, and can carry on without
  // a journal.
  EXPECT_FALSE(prepare_journal_dir(Journal(temp.path()), 2).has_value());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("[WARN sound_app::editor] no autosave journal: ")) << log.lines[0];
}

TEST(JournalContainer, CarriesWhatASingleFileKeptOfItsSource) {
  const Document document = file_document(ramp_audio(1, 10));
  const audio::Tags tags{"Title", "", "", "note", std::nullopt};
  const std::vector<audio::CarriedChunk> chunks = {{kIxml, {'<', 'x', '/', '>'}}};
  auto data = journal_container(document, {}, tags, chunks);
  ASSERT_TRUE(data.has_value());
  const base::ChunkId id = chunk_id_of(chunks[0].bytes);
  // Carried bytes are stored like any other chunk, under the id computed from their content, and
  // the document refers to them by that id in hex.
  ASSERT_TRUE(data->chunks.contains(id));
  EXPECT_EQ(data->chunks.at(id).kind, "carried");
  const session::Json expected = {
      {"tags", {{"title", "Title"}, {"artist", ""}, {"album", ""}, {"comment", "note"}}},
      {"chunks", session::Json::array({{{"id", "iXML"}, {"data", chunk_id_to_hex(id)}}})}};
  EXPECT_EQ(data->document["carried"], expected);

  // All text fields are empty here. The picture alone must be enough to make the carried section
  // appear.
  audio::Tags picture_only;
  picture_only.picture = audio::Picture{};
  auto with_picture = journal_container(document, {}, picture_only, {});
  ASSERT_TRUE(with_picture.has_value());
  EXPECT_TRUE(with_picture->document.contains("carried"));

  auto plain = journal_container(document, {}, {}, {});
  ASSERT_TRUE(plain.has_value());
  EXPECT_FALSE(plain->document.contains("carried"));

  // Tags and chunks are passed in again, but a session body must drop both: neither the section
  // nor the chunk itself may reach the container.
  Document session_document;
  session_document.body = testing::small_session();
  auto session = journal_container(session_document, {}, tags, chunks);
  ASSERT_TRUE(session.has_value());
  EXPECT_FALSE(session->document.contains("carried"));
  EXPECT_FALSE(session->chunks.contains(id));
}

TEST(JournalContainer, ChunkNamesReplaceInvalidBytes) {
  EXPECT_EQ(carried_chunk_name(0x74786562), "bext");
  EXPECT_EQ(carried_chunk_name(0x4c4d5869), "iXML");
  // The low byte ff comes first and is not valid UTF-8, so it becomes the three-byte replacement
  // character, followed by the three letters A.
  EXPECT_EQ(carried_chunk_name(0x414141ff), "\xef\xbf\xbd" "AAA");
}

}  // namespace
}  // namespace sound_app::document
