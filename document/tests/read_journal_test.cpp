/*
 * Checks that a document written to a journal folder comes back as an unsaved tab, and that
 * damaged folders are refused with the right error. Most tests write a healthy journal through
 * `write_journal`, spoil its files on disk and read it again. `read_journal` gives the whole tab
 * and the kind of error a user would meet, while `read_journal_container` is used where the exact
 * message matters. The last two tests skip the folder and call the byte counter and the reader of
 * carried pieces directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/json/parse.h"
#include "base/testing/temp_folder.h"
#include "document/document_value.h"
#include "document/journal/journal_folder.h"
#include "document/journal/read_journal.h"
#include "document/session_file/entry_name.h"
#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;
using testing::file_document;
using testing::ramp_audio;

// The id's four characters with the first in the lowest byte: 0x62 is "b", 0x74 is "t".
constexpr std::uint32_t kBext = 0x74786562;
// A fixed time, so that the tab's change times can be compared exactly.
const Instant kNow = Instant() + std::chrono::seconds(42);
constexpr std::uint32_t kIxml = 0x4c4d5869;

// The folder returned lies inside `temp`, which has to outlive its use. Tags and chunks are what
// the document kept of its source file; left out, they are empty.
fs::path write_journal(const TempFolder& temp, const Document& document, const audio::Tags& tags = {},
                       const std::vector<audio::CarriedChunk>& chunks = {}) {
  std::optional<JournalDir> dir = prepare_journal_dir(Journal(temp.path()), 1);
  EXPECT_TRUE(dir.has_value());
  auto data = journal_container(document, {}, tags, chunks);
  EXPECT_TRUE(data.has_value());
  EXPECT_TRUE(write_journal_folder(*dir, *data, 1700000000).has_value());
  return dir->path;
}

// The file is parsed and written anew, so the result is always well-formed JSON. Damage that JSON
// values cannot express, such as a repeated key or trailing text, has to be done on the text
// itself.
void edit_state(const fs::path& folder, const std::function<void(session::Json&)>& edit) {
  auto state = base::json::parse(base::testing::read_file_text(folder / "state.json"));
  ASSERT_TRUE(state.has_value());
  edit(*state);
  base::testing::write_file(folder / "state.json", state->dump());
}

TEST(ReadJournal, SingleFileComesBackUnsavedWithWhatItKeptOfItsSource) {
  TempFolder temp;
  const Document document = file_document(ramp_audio(2, 1000), {testing::marker(10, 5, "Intro")});
  const audio::Tags tags{"Title", "Artist", "Album", "Comment", std::nullopt};
  const std::vector<audio::CarriedChunk> chunks = {{kBext, std::vector<std::uint8_t>(602, 1)},
                                                   {kIxml, {'<', 'x', '/', '>'}}};
  const fs::path folder = write_journal(temp, document, tags, chunks);

  auto tab = read_journal(folder, "Interview", kNow);
  ASSERT_TRUE(tab.has_value());
  EXPECT_TRUE(Document::eq(tab->history.current_step().document, document));
  EXPECT_EQ(tab->name, "Interview (recovered)");
  // With neither a saved step nor a path, the recovered tab counts as never saved, and its changes
  // date from the moment of recovery.
  EXPECT_FALSE(tab->history.saved_at.has_value());
  EXPECT_FALSE(tab->path.has_value());
  EXPECT_EQ(tab->first_unsaved_change_at, kNow);
  EXPECT_EQ(tab->last_change_at, kNow);
  EXPECT_EQ(tab->save_format, SaveFormat::unset());
  EXPECT_EQ(tab->source_tags, tags);
  EXPECT_EQ(tab->carried_chunks, chunks);
  // The tags and chunks now belong to the tab, so the entry that carried them through the journal
  // must be gone from the metadata.
  EXPECT_FALSE(tab->history.current_step().document.metadata.contains("carried"));
}

TEST(ReadJournal, SessionComesBackWithoutCarriedPieces) {
  TempFolder temp;
  Document document;
  document.body = testing::small_session();
  // A title is passed on purpose: for a session it must not come back, unlike for a single file.
  const fs::path folder = write_journal(temp, document, {"Title", "", "", "", std::nullopt});
  auto tab = read_journal(folder, "Show", kNow);
  ASSERT_TRUE(tab.has_value());
  EXPECT_TRUE(Document::eq(tab->history.current_step().document, document));
  EXPECT_EQ(tab->source_tags, audio::Tags{});
}

TEST(ReadJournal, StateFormsAndRefusals) {
  struct Row {
    std::string name;
    std::function<void(const fs::path&)> damage;
    // Only the start is compared, because some messages go on with a chunk id or a parser's own
    // words.
    std::optional<std::string> error;  // the start of the display text; none when it reads
  };
  const std::vector<Row> rows = {
      {"no parts key", [](const fs::path& f) { edit_state(f, [](session::Json& s) { s.erase("parts"); }); },
       std::nullopt},
      {"array form",
       [](const fs::path& f) {
         // The same state by position instead of by key: manifest first, document second, and the
         // parts left out.
         edit_state(f, [](session::Json& s) { s = session::Json::array({s["manifest"], s["document"]}); });
       },
       std::nullopt},
      {"no state", [](const fs::path& f) { fs::remove(f / "state.json"); }, "No such file or directory (os error 2)"},
      {"repeated key",
       [](const fs::path& f) {
         std::string text = base::testing::read_file_text(f / "state.json");
         // Goes in before the last character, the closing brace, so the text ends in
         // `,"parts":{}}` and the key stands there twice.
         text.insert(text.size() - 1, R"(,"parts":{})");
         base::testing::write_file(f / "state.json", text);
       },
       "damaged: journal state: duplicate field `parts`"},
      {"no manifest", [](const fs::path& f) { edit_state(f, [](session::Json& s) { s.erase("manifest"); }); },
       "damaged: journal state: missing field `manifest`"},
      {"trailing text",
       [](const fs::path& f) {
         base::testing::write_file(f / "state.json", base::testing::read_file_text(f / "state.json") + " x");
       },
       "damaged: journal state: "},
      {"upper-case chunk id",
       [](const fs::path& f) {
         edit_state(f, [](session::Json& s) {
           session::Json& chunks = s["manifest"]["chunks"];
           // A copy, since the key itself is destroyed by the erase below, which still needs the
           // id.
           const std::string id = chunks.begin().key();
           std::string upper = id;
           for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
           chunks[upper] = chunks[id];
           chunks.erase(id);
         });
       },
       "damaged: chunk id \""},
      {"kind that leaves the folder",
       [](const fs::path& f) {
         edit_state(f, [](session::Json& s) { s["manifest"]["chunks"].begin().value()["kind"] = "../../x"; });
       },
       "damaged: journal state: damaged: bad chunk kind ../../x"},
      {"missing chunk file",
       [](const fs::path& f) {
         for (const auto& entry : fs::directory_iterator(f / "chunks")) fs::remove(entry.path());
       },
       "No such file or directory (os error 2)"},
      {"bad part name",
       [](const fs::path& f) { edit_state(f, [](session::Json& s) { s["parts"]["Bad Name"] = 1; }); },
       "damaged: part name \"Bad Name\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own folder, so damage does not carry over to the next.
    TempFolder temp;
    const fs::path folder = write_journal(temp, file_document(ramp_audio(1, 100)));
    row.damage(folder);
    auto read = read_journal_container(folder);
    if (!row.error) {
      EXPECT_TRUE(read.has_value()) << read.error().display();
      continue;
    }
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(read.error().display().starts_with(*row.error)) << read.error().display();
  }
}

TEST(ReadJournal, RefusalsReachTheUserAsOpenErrors) {
  TempFolder temp;
  const fs::path folder = write_journal(temp, file_document(ramp_audio(1, 100)));
  for (const auto& entry : fs::directory_iterator(folder / "chunks")) {
    // The manifest stays as it was and no longer fits the chunk files.
    base::testing::write_file(entry.path(), "tampered");
  }
  auto tampered = read_journal(folder, "Take", kNow);
  ASSERT_FALSE(tampered.has_value());
  EXPECT_EQ(tampered.error().kind, audio::OpenError::Kind::Damaged);

  // The chunks are still tampered with, yet the error changes from damaged to unreadable, so the
  // missing state file is what decides.
  fs::remove(folder / "state.json");
  auto missing = read_journal(folder, "Take", kNow);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, audio::OpenError::Kind::Unreadable);
}

TEST(ReadJournal, MoreChunksThanTheLimitAreRefusedBeforeAnyIsRead) {
  TempFolder temp;
  const fs::path folder = write_journal(temp, file_document(ramp_audio(1, 100)));
  // Written as text: going through a JSON value would take longer than the read.
  std::string text = base::testing::read_file_text(folder / "state.json");
  const std::size_t chunks = text.find(R"("chunks":{)");
  ASSERT_NE(chunks, std::string::npos);
  std::string listed;
  // Adds exactly `kChunks` ids, distinct and 64 hex digits long, to the one the journal already
  // has, which gives the 200001 in the message. No files exist for them, so trying to read one
  // would bring a different error.
  for (std::uint32_t i = 1; i <= JournalLimits::kChunks; ++i) {
    listed += fmt::format(R"("{:064x}":{{"kind":"f32","size":4}},)", i);
  }
  // 10 is the length of `"chunks":{`, so the list lands just inside the brace. Its trailing comma
  // is valid because the original chunk follows.
  text.insert(chunks + 10, listed);
  base::testing::write_file(folder / "state.json", text);
  auto read = read_journal_container(folder);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().display(), "over a limit: 200001 chunks");
}

TEST(ReadJournal, ChunkBytesAddUpToFourGibibytesAtMost) {
  std::uint64_t total = 0;
  // The first call stops one byte short of the limit, the second lands on it and is accepted, the
  // third goes over by one.
  EXPECT_TRUE(add_chunk_bytes(total, JournalLimits::kTotal - 1).has_value());
  EXPECT_TRUE(add_chunk_bytes(total, 1).has_value());
  EXPECT_EQ(total, JournalLimits::kTotal);
  auto over = add_chunk_bytes(total, 1);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().display(), "over a limit: 4294967297 bytes of chunks");

  // The sum must stick at the maximum. Wrapped round, it would be 7 and pass as a small total.
  total = UINT64_MAX - 2;
  EXPECT_FALSE(add_chunk_bytes(total, 10).has_value());
  EXPECT_EQ(total, UINT64_MAX);
}

TEST(ReadJournal, CarriedPiecesWithinTheirLimits) {
  ChunkTable table;
  // Puts a chunk of equal bytes in the shared table and returns its id as text. Callers vary
  // `fill` so that the contents differ.
  auto chunk = [&table](std::size_t size, std::string kind = "carried", std::uint8_t fill = 1) {
    return chunk_id_to_hex(store_chunk(table, std::move(kind), Bytes(size, fill)));
  };
  auto listed = [](std::string id, std::string data) { return session::Json{{"id", id}, {"data", data}}; };

  session::Json nine = session::Json::array();
  for (std::uint8_t i = 0; i < 9; ++i) nine.push_back(listed("bext", chunk(1024, "carried", i)));
  // The second chunk would bring the total to 17 MiB. The third, of 10 bytes, would fit beside the
  // first, but only one is kept, so nothing is taken after the one that goes over.
  session::Json large = session::Json::array({listed("iXML", chunk(10 << 20)), listed("bext", chunk(7 << 20, "carried", 2)),
                                              listed("bext", chunk(10, "carried", 3))});
  // Five elements are unusable, by id, by kind, by naming a chunk that was not stored, by not
  // being an object and by lacking data. The good one comes last, so it is kept only if the others
  // are skipped without ending the list.
  session::Json odd = session::Json::array({listed("LIST", chunk(10, "carried", 4)), listed("bext", chunk(10, "f32", 5)),
                                            listed("bext", std::string(64, '0')), session::Json(3),
                                            session::Json{{"id", "bext"}}, listed("iXML", chunk(10, "carried", 6))});
  struct Row {
    std::string name;
    session::Json chunks;
    std::size_t kept;
  };
  for (const Row& row : std::vector<Row>{{"nine of 1 KiB", nine, 8}, {"10 MiB then 7 MiB", large, 1}, {"odd elements", odd, 1}}) {
    SCOPED_TRACE(row.name);
    // Built again for each row because `take_carried` removes the "carried" entry from the
    // document it is given.
    session::Json document = {{"kind", "file"}, {"carried", {{"tags", session::Json::object()}, {"chunks", row.chunks}}}};
    const CarriedSource source = take_carried(document, table);
    EXPECT_EQ(source.chunks.size(), row.kept);
    EXPECT_FALSE(document.contains("carried"));
  }

  // The title is 20002 bytes and is cut to 16384. An artist that is a number reads as empty
  // without spoiling the album, and chunks that are not a list give none.
  const std::string long_title(20000, 'a');
  session::Json document = {
      {"carried", {{"tags", {{"title", long_title + "\xc3\xa9"}, {"artist", 4}, {"album", "B"}}}, {"chunks", 3}}}};
  const CarriedSource source = take_carried(document, table);
  EXPECT_EQ(source.tags.title, std::string(16384, 'a'));
  EXPECT_EQ(source.tags.artist, "");
  EXPECT_EQ(source.tags.album, "B");
  EXPECT_TRUE(source.chunks.empty());
}

}  // namespace
}  // namespace sound_app::document
