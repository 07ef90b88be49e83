/*
 * Tests saving and reading of session containers from both sides. Files from write_session_file
 * are listed entry by entry or read back with read_container_file, and archives built by hand with
 * RawZip carry one flaw each, for which the reader must give one exact error. Times come from the
 * fixture's manual clock, so the manifest can be compared literally. The last tests check against
 * other programs: unzip tests files written here, and containers packed by zip and Python must
 * open to the same document.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "base/json/parse.h"
#include "base/testing/manual_clock.h"
#include "base/testing/peer_tool.h"
#include "base/testing/file_test_folder.h"
#include "document/document_value.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/open_session_file.h"
#include "document/tests/container_equality.h"
#include "document/session_file/json_text.h"
#include "document/session_file/read_container_file.h"
#include "document/session_file/write_session_file.h"
#include "document/tests/raw_zip.h"
#include "document/zip/zip_reader.h"

namespace sound_app::document {
namespace {

using base::json::Value;
using testing::bytes_of;
using testing::RawEntry;
using testing::RawZip;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

StoredChunk chunk(std::string kind, std::vector<std::uint8_t> bytes) {
  return StoredChunk{std::move(kind), std::make_shared<const Bytes>(std::move(bytes))};
}

// The table key is computed from the bytes, so adding equal bytes a second time changes nothing:
// emplace keeps the first entry.
void add_chunk(ContainerData& data, StoredChunk stored) {
  data.chunks.emplace(chunk_id_of(*stored.bytes), std::move(stored));
}

// The smallest session to save: its media is named by path only, so there are no chunks, parts or
// thumbnail.
ContainerData session_by_path() {
  ContainerData data;
  data.document = *base::json::parse(R"({"kind":"session","session":{"media":[{"path":"/music/take.wav"}]}})");
  return data;
}

struct ListedEntry {
  std::string name;
  std::uint16_t method;
  std::uint64_t size;
  bool operator==(const ListedEntry&) const = default;
};

class SessionFileTest : public base::testing::FileTestFolder {
 protected:
  // Gives name, method and unpacked size in the order of the archive. Tests compare by position,
  // because the order of entries is part of the format.
  std::vector<ListedEntry> list(const std::filesystem::path& file) {
    auto opened = base::File::open_for_reading(file);
    EXPECT_TRUE(opened.has_value());
    auto reader = zip::ZipReader::open(std::move(*opened), 1'000'000);
    EXPECT_TRUE(reader.has_value());
    std::vector<ListedEntry> listed;
    for (const zip::ZipEntry& entry : reader->entries()) {
      listed.push_back({entry.name, entry.method, entry.size});
    }
    return listed;
  }

  // Errors from writing and reading come back through the same result. Passing clock_ makes
  // created and modified the time a test has set.
  std::expected<VerifiedContainer, ProjectFileError> write_and_read(const ContainerData& data) {
    const auto file = path("s.zsound");
    if (auto written = write_session_file(file, data, false, clock_); !written) {
      return std::unexpected(written.error());
    }
    return read_container_file(file);
  }

  std::filesystem::path save_raw(const RawZip& zip) {
    const auto bytes = zip.build();
    const auto file = path("raw.zsound");
    write_text(file, std::string(bytes.begin(), bytes.end()));
    return file;
  }

  // The result is the status of std::system, 0 when the command succeeded.
  static int run(const std::string& command) { return std::system(command.c_str()); }

  base::testing::ManualClock clock_;
};

TEST_F(SessionFileTest, EmptyDataGivesThreeEntries) {
  const auto file = path("Talk.zsound");
  ASSERT_TRUE(write_session_file(file, session_by_path(), false, clock_).has_value());
  const auto entries = list(file);
  ASSERT_EQ(entries.size(), 3u);
  // The marker must come first and be stored, method 0. 29 is the length of
  // application/x-suite-sound+zip. The JSON entries are deflated, method 8.
  EXPECT_EQ(entries[0], (ListedEntry{"mimetype", 0, 29}));
  EXPECT_EQ(entries[1].name, "manifest.json");
  EXPECT_EQ(entries[1].method, 8);
  EXPECT_EQ(entries[2].name, "document.json");
  EXPECT_EQ(entries[2].method, 8);
}

TEST_F(SessionFileTest, AMediaByPathManifestHasTenLines) {
  clock_.set_wall(std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
  auto verified = write_and_read(session_by_path());
  ASSERT_TRUE(verified.has_value()) << verified.error().display();
  // The manifest that was read is turned into text again, which pins the order of its keys, the
  // layout and the fact that empty tables are written as {}.
  std::string manifest;
  ASSERT_TRUE(append_json(manifest_value(verified->manifest), manifest, true).has_value());
  EXPECT_EQ(manifest,
            "{\n"
            "  \"format\": \"sound\",\n"
            "  \"version\": 2,\n"
            "  \"min_reader\": 2,\n"
            "  \"app_version\": \"1.2.1\",\n"
            "  \"created\": 1700000000,\n"
            "  \"modified\": 1700000000,\n"
            "  \"parts\": {},\n"
            "  \"chunks\": {}\n"
            "}");
  EXPECT_EQ(verified->data.carried.created, 1'700'000'000);  // a new session: created = modified
}

// All three chunks are runs of one byte and would compress well, so only the rule decides: flac is
// stored whatever its size, f32 is stored at 255 bytes and packed with zstd, method 93, from 256
// on.
TEST_F(SessionFileTest, ChunksAreStoredOrCompressedByTheChunkRule) {
  ContainerData data = session_by_path();
  add_chunk(data, chunk("flac", std::vector<std::uint8_t>(5000, 1)));
  add_chunk(data, chunk("f32", std::vector<std::uint8_t>(255, 2)));
  add_chunk(data, chunk("f32", std::vector<std::uint8_t>(256, 3)));
  const auto file = path("c.zsound");
  ASSERT_TRUE(write_session_file(file, data, false, clock_).has_value());
  // Chunk entries are named by their hash, which is awkward to spell out here, so the three
  // distinct sizes tell them apart.
  std::map<std::uint64_t, std::uint16_t> method_by_size;
  for (const ListedEntry& entry : list(file)) {
    if (entry.name.starts_with("chunks/")) {
      method_by_size[entry.size] = entry.method;
    }
  }
  EXPECT_EQ(method_by_size, (std::map<std::uint64_t, std::uint16_t>{{255, 0}, {256, 93}, {5000, 0}}));
}

TEST_F(SessionFileTest, OnlyEntriesOfOtherNamesAreCarriedBack) {
  ContainerData data = session_by_path();
  // Only the first name is free to be carried. The others are names the writer produces itself,
  // fall under the parts and chunks folders, end in a slash or have an empty path step. Carrying
  // them could give an archive two entries of one name or a name the reader refuses.
  for (const char* name : {"notes/readme.txt", "parts/x.json", "mimetype", "manifest.json", "notes/", "a//b",
                           "chunks/0000000000000000000000000000000000000000000000000000000000000000.f32"}) {
    data.carried.other_entries.emplace(name, bytes_of("kept"));
  }
  const auto file = path("o.zsound");
  ASSERT_TRUE(write_session_file(file, data, false, clock_).has_value());
  std::vector<std::string> names;
  for (const ListedEntry& entry : list(file)) {
    names.push_back(entry.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "manifest.json", "document.json", "notes/readme.txt"}));
}

TEST_F(SessionFileTest, ABackupIsMadeOnlyWhenAFileIsReplaced) {
  const auto file = path("Talk.zsound");
  ContainerData first = session_by_path();
  // A backup is asked for here too, but there is no earlier file to keep.
  ASSERT_TRUE(write_session_file(file, first, true, clock_).has_value());
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.zsound"}));
  const std::string before = read_text(file);
  ContainerData second = session_by_path();
  second.document["note"] = "second";
  ASSERT_TRUE(write_session_file(file, second, true, clock_).has_value());
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.zsound", "Talk.bak.zsound"}));
  // The backup holds the exact bytes of the replaced file.
  EXPECT_EQ(read_text(path("Talk.bak.zsound")), before);
  EXPECT_NE(read_text(file), before);
}

// A file from a newer version keeps its numbers 3 and 2 and its creation time through a save; only
// modified takes the clock's 500.
TEST_F(SessionFileTest, ASaveKeepsCarriedCreationAndVersions) {
  ContainerData data = session_by_path();
  data.carried.created = 100;
  data.carried.carried_version = std::pair(3u, 2u);
  clock_.set_wall(std::chrono::system_clock::time_point(std::chrono::seconds(500)));
  auto verified = write_and_read(data);
  ASSERT_TRUE(verified.has_value()) << verified.error().display();
  EXPECT_EQ(verified->manifest.version, 3u);
  EXPECT_EQ(verified->manifest.min_reader, 2u);
  EXPECT_EQ(verified->manifest.created, 100);
  EXPECT_EQ(verified->manifest.modified, 500);
}

TEST_F(SessionFileTest, FailedSavesLeaveTheTargetAndNoTemporaryFile) {
  const auto file = path("Talk.zsound");
  write_text(file, "old");
  ContainerData unwritable = session_by_path();
  // A lone 0xff byte is not valid UTF-8. The error shows it as the replacement character, so the
  // message itself stays printable.
  unwritable.document["bad"] = "\xff";
  auto written = write_session_file(file, unwritable, true, clock_);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), container_error("not writable as JSON: invalid UTF-8 in \"\xef\xbf\xbd\""));
  ContainerData bad_part = session_by_path();
  bad_part.parts.emplace("Bad", Value::object());
  written = write_session_file(file, bad_part, true, clock_);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), container_error("bad part name Bad"));
  // Both saves failed while the contents were being put together. The old text must survive, and
  // even with a backup asked for there must be no new file in the folder.
  EXPECT_EQ(read_text(file), "old");
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.zsound"}));

  ::chmod(file.c_str(), 0444);
  written = write_session_file(file, session_by_path(), false, clock_);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().display(), "the file is read-only");
  // The same error must be reachable as an IoError, which sets it apart from the container errors
  // above.
  EXPECT_NE(written.error().get_if<base::IoError>(), nullptr);

  std::filesystem::create_directory(path("folder.zsound"));
  written = write_session_file(path("folder.zsound"), session_by_path(), false, clock_);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().display(), "the target is a folder");
  // The folder listing is compared as a whole, so a temporary file left behind by one of the
  // failed saves would show.
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.zsound", "folder.zsound"}));
}

// Fills the optional fields as well, so a field lost on the way out or back makes a comparison
// fail. created is set because a save without it writes the clock's time, and then carried would
// differ from what went in.
TEST_F(SessionFileTest, WrittenContainersReadBackEqual) {
  ContainerData data = session_by_path();
  data.carried.created = 42;
  data.carried.extra = *base::json::parse(R"({"later":{"a":[1.5,null]}})");
  add_chunk(data, chunk("f32", std::vector<std::uint8_t>(100000, 9)));
  add_chunk(data, chunk("picture", bytes_of("\xff\xd8\xff small")));
  // Whichever chunk comes first in the table gets the extra; its id depends on the hash, and the
  // comparison holds for either.
  data.carried.chunk_extras.emplace(data.chunks.begin()->first, *base::json::parse(R"({"c":1})"));
  data.parts.emplace("notes", *base::json::parse(R"([1,2.0,"x"])"));
  data.carried.part_extras.emplace("notes", *base::json::parse(R"({"p":true})"));
  data.carried.other_entries.emplace("notes/readme.txt", bytes_of("carried"));
  data.carried.carried_version = std::pair(4u, 2u);
  data.thumbnail = bytes_of("\x89PNG thumbnail");
  auto verified = write_and_read(data);
  ASSERT_TRUE(verified.has_value()) << verified.error().display();
  EXPECT_EQ(verified->data.carried, data.carried);
  EXPECT_EQ(verified->data.document, data.document);
  EXPECT_EQ(verified->data.parts, data.parts);
  EXPECT_EQ(verified->data.chunks, data.chunks);
  EXPECT_EQ(verified->data.thumbnail, data.thumbnail);
}

// Reader rows: archives built by hand.

const std::string kManifest =
    R"({"format":"sound","version":2,"min_reader":2,"app_version":"1.2.1","created":1,"modified":1})";
const std::string kDocument = R"({"kind":"session","session":{}})";

// The valid archive the rows start from. Their functions refer to entry 0 as the mimetype, 1 as
// the manifest and 2 as the document, so this order must stay.
std::vector<RawEntry> session_entries() {
  return {RawEntry::stored("mimetype", "application/x-suite-sound+zip"),
          RawEntry::deflated("manifest.json", bytes_of(kManifest)),
          RawEntry::deflated("document.json", bytes_of(kDocument))};
}

// One flaw and its outcome: change alters a valid archive in place, and an empty error means that
// the result must still be readable.
struct ReaderRow {
  std::string label;
  std::function<void(RawZip&)> change;
  std::optional<ProjectFileError> error;
};

class SessionReaderRow : public SessionFileTest, public ::testing::WithParamInterface<ReaderRow> {};

TEST_P(SessionReaderRow, GivesItsResult) {
  RawZip zip(session_entries());
  GetParam().change(zip);
  auto verified = read_container_file(save_raw(zip));
  if (!GetParam().error) {
    EXPECT_TRUE(verified.has_value()) << verified.error().display();
    return;
  }
  ASSERT_FALSE(verified.has_value());
  EXPECT_EQ(verified.error(), *GetParam().error) << verified.error().display();
}

// Sets both claimed sizes and cuts or zero-fills the data to compressed_size, so a row can claim
// megabytes or more with only a few bytes in the test file.
RawEntry declared(RawEntry entry, std::uint64_t size, std::uint64_t compressed_size) {
  entry.size = size;
  entry.compressed_size = compressed_size;
  entry.data.resize(compressed_size);
  return entry;
}

const std::string kChunkName = "chunks/" + std::string(64, 'a') + ".f32";

// Labels become test names, so they hold only letters and digits. Errors are compared whole, which
// also fixes which check speaks first when several could: the size and ratio rows carry data that
// would not unpack either, yet must be refused for their claims. A folder entry claiming 2^40
// bytes passes, since folders are skipped before the size test.
INSTANTIATE_TEST_SUITE_P(
    Walk, SessionReaderRow,
    ::testing::Values(
        ReaderRow{"ASession", [](RawZip&) {}, std::nullopt},
        ReaderRow{"ManifestFirst", [](RawZip& z) { std::swap(z.entries[0], z.entries[1]); },
                  ProjectFileError::not_a_container()},
        ReaderRow{"CompressedMimetype",
                  [](RawZip& z) { z.entries[0] = RawEntry::deflated("mimetype", bytes_of("application/x-suite-sound+zip")); },
                  ProjectFileError::not_a_container()},
        ReaderRow{"EmptyArchive", [](RawZip& z) { z.entries.clear(); }, ProjectFileError::not_a_container()},
        ReaderRow{"PackedTooTightly",
                  [](RawZip& z) { z.entries.push_back(declared(RawEntry::zstd(kChunkName, {}), 3 << 20, 2048)); },
                  ProjectFileError::limit(kChunkName + " is packed 1536 to 1")},
        ReaderRow{"RatioOf1001",
                  [](RawZip& z) { z.entries.push_back(declared(RawEntry::zstd(kChunkName, {}), 1048577, 1047)); },
                  ProjectFileError::limit(kChunkName + " is packed 1001 to 1")},
        ReaderRow{"RatioOf1000Passes",
                  [](RawZip& z) {
                    // 1048577 / 1048 is 1000 in whole numbers and passes the ratio test, where
                    // 1047 gave 1001. The entry is stored, so it yields 1048 bytes and falls short
                    // of its claim.
                    RawEntry entry = declared(RawEntry::stored(kChunkName, ""), 1048577, 1048);
                    // With a matching checksum the short length is what remains to be reported; a
                    // wrong one would be reported in its place.
                    entry.crc = testing::crc_of(entry.data);  // the 1048 bytes end first
                    z.entries.push_back(entry);
                  },
                  container_error(kChunkName + " is not the size it claims")},
        ReaderRow{"ExactlyOneMebibyteIsNotRatioTested",
                  [](RawZip& z) {
                    // These zeros pack far tighter than 1000 to 1, but the ratio is tested only
                    // above 1048576 bytes, and this is exactly that many.
                    z.entries.push_back(RawEntry::zstd("notes/zeros", std::vector<std::uint8_t>(1 << 20, 0)));
                  },
                  std::nullopt},
        ReaderRow{"MimetypeOf129Bytes",
                  [](RawZip& z) { z.entries[0] = RawEntry::stored("mimetype", std::string(129, 'm')); },
                  ProjectFileError::limit("mimetype unpacks to 129 bytes")},
        ReaderRow{"OtherEntryOver64MiB",
                  [](RawZip& z) { z.entries.push_back(declared(RawEntry::stored("x", ""), (64 << 20) + 1, 70000)); },
                  ProjectFileError::limit("x unpacks to 67108865 bytes")},
        ReaderRow{"Twice", [](RawZip& z) { z.entries.push_back(RawEntry::stored("document.json", kDocument)); },
                  container_error("document.json twice")},
        ReaderRow{"FolderSkippedWithoutASizeTest",
                  [](RawZip& z) { z.entries.push_back(declared(RawEntry::folder("chunks/"), 1ull << 40, 0)); },
                  std::nullopt},
        ReaderRow{"RefusedName", [](RawZip& z) { z.entries.push_back(RawEntry::stored("a b", "x")); },
                  container_error("entry name a b")},
        ReaderRow{"UnpacksToMore",
                  [](RawZip& z) {
                    // Ten bytes come out where nine are claimed.
                    RawEntry more = RawEntry::deflated("x", bytes_of("0123456789"));
                    more.size = 9;
                    z.entries.push_back(more);
                  },
                  container_error("x is not the size it claims")},
        ReaderRow{"UnpacksToFewer",
                  [](RawZip& z) {
                    // The checksum still belongs to the ten real bytes and matches, so the missing
                    // eleventh byte is reported as a wrong size.
                    RawEntry fewer = RawEntry::deflated("x", bytes_of("0123456789"));
                    fewer.size = 11;
                    z.entries.push_back(fewer);
                  },
                  container_error("x is not the size it claims")},
        ReaderRow{"UnpacksToFewerWithTheDeclaredCrc",
                  [](RawZip& z) {
                    // Here the directory's checksum is that of eleven bytes, while ten come out.
                    // The reader compares checksums before it looks for missing bytes, so the
                    // message names the two checksums and not the size.
                    RawEntry fewer = RawEntry::deflated("x", bytes_of("0123456789"));
                    fewer.size = 11;
                    fewer.crc = testing::crc_of(bytes_of("0123456789A"));
                    z.entries.push_back(fewer);
                  },
                  container_error(fmt::format("x: the crc-32 {:08x} is not the {:08x} of the directory",
                                              testing::crc_of(bytes_of("0123456789")),
                                              testing::crc_of(bytes_of("0123456789A"))))},
        ReaderRow{"BadLocalSignature", [](RawZip& z) { z.entries[2].local_signature = 0; },
                  container_error("document.json: bad local header signature")},
        ReaderRow{"LocalNameDiffers", [](RawZip& z) { z.entries[2].local_name = "document.jsox"; },
                  container_error("document.json: the local header names document.jsox")},
        ReaderRow{"LocalMethodDiffers", [](RawZip& z) { z.entries[2].local_method = 93; },
                  container_error("document.json: the local header gives method 93, the directory 8")},
        ReaderRow{"Encrypted", [](RawZip& z) { z.entries[2].flags = 1; },
                  container_error("document.json: the entry is encrypted")},
        ReaderRow{"DataOutsideTheFile",
                  [](RawZip& z) {
                    // A mebibyte is claimed in an archive of a few hundred bytes, so the data
                    // would run past the end of the file.
                    z.entries[2].zip64 = true;
                    z.entries[2].compressed_size = 1 << 20;
                  },
                  container_error("document.json: the data lies outside the file")},
        ReaderRow{"OverlappingData", [](RawZip& z) { z.entries[1].compressed_size += 40; },
                  container_error("manifest.json: the data overlaps another entry")},
        ReaderRow{"OverflowingOffsets",
                  [](RawZip& z) {
                    // The largest 64-bit number needs the zip64 fields. Added to the start of the
                    // data it wraps round to a small offset, which a plain comparison with the
                    // file size would accept; the sum has to be checked first.
                    z.entries[2].zip64 = true;
                    z.entries[2].compressed_size = UINT64_MAX;
                  },
                  container_error("document.json: the data's offsets overflow")},
        ReaderRow{"UnknownMethod", [](RawZip& z) { z.entries[2].method = z.entries[2].local_method.emplace(14); },
                  container_error("document.json: unknown compression method 14")},
        ReaderRow{"CrcMismatch", [](RawZip& z) { z.entries[2].crc = 0; },
                  container_error(fmt::format("document.json: the crc-32 {:08x} is not the 00000000 of the directory",
                                              testing::crc_of(bytes_of(kDocument))))},
        ReaderRow{"ZstdWindowAboveTheDefaultLimit",
                  [](RawZip& z) { z.entries.push_back(RawEntry::zstd_with_window_log("x", bytes_of("window"), 28)); },
                  container_error("x: Frame requires too much memory for decoding")},
        ReaderRow{"DataAfterTheDeflateStream",
                  [](RawZip& z) { z.entries.push_back(RawEntry::deflated("x", bytes_of("0123456789")).padded(1)); },
                  container_error("x: data after the end of the compressed stream")},
        ReaderRow{"DataAfterTheZstdStream",
                  [](RawZip& z) { z.entries.push_back(RawEntry::zstd("x", bytes_of("0123456789")).padded(4)); },
                  container_error("x: data after the end of the compressed stream")},
        ReaderRow{"BytesTooFewForAFrameAfterTheZstdStream",
                  [](RawZip& z) { z.entries.push_back(RawEntry::zstd("x", bytes_of("0123456789")).padded(3, 0x28)); },
                  container_error("x: data after the end of the compressed stream")},
        // Padding no longer buys a file past the packing ratio: a mebibyte of
        // zeros packs far tighter than 1000 to 1 but pads itself up to it.
        ReaderRow{"PaddedUpToThePackingRatio",
                  [](RawZip& z) {
                    // One byte over a mebibyte makes the ratio test apply. Padded to 1100 bytes
                    // the entry stands at 1048577 / 1100 = 953 to 1 and gets through, so the bytes
                    // behind the frame are what stops it.
                    RawEntry zeros = RawEntry::zstd("notes/zeros", std::vector<std::uint8_t>((1 << 20) + 1, 0));
                    z.entries.push_back(std::move(zeros).padded(1100 - zeros.data.size()));
                  },
                  container_error("notes/zeros: data after the end of the compressed stream")},
        ReaderRow{"ConcatenatedZstdFrames",
                  [](RawZip& z) {
                    // One zstd entry may consist of several frames, and an empty last frame is no
                    // error.
                    z.entries.push_back(RawEntry::zstd_frames("x", {bytes_of("01234"), bytes_of("56789"), {}}));
                  },
                  std::nullopt},
        ReaderRow{"ConcatenatedZstdFramesLongerThanDeclared",
                  [](RawZip& z) {
                    // The claim of 5 covers just the first frame. The reader must go on into the
                    // second and notice the surplus instead of stopping once 5 bytes are out.
                    RawEntry longer = RawEntry::zstd_frames("x", {bytes_of("01234"), bytes_of("56789")});
                    longer.size = 5;
                    z.entries.push_back(longer);
                  },
                  container_error("x is not the size it claims")},
        ReaderRow{"MultiDisk", [](RawZip& z) { z.end_disk = 3; },
                  container_error("archives split over several disks are not read")},
        ReaderRow{"ExtraFieldsAndCommentsSkipped",
                  [](RawZip& z) {
                    // The local extra field has 5 bytes and the central one 4. The data starts
                    // behind the local one, so a reader that used the length from the directory
                    // would begin one byte too early.
                    z.entries[1].local_extra = {0x55, 0x54, 1, 0, 9};
                    z.entries[1].central_extra = {0x75, 0x78, 0, 0};
                    z.entries[1].comment = "note";
                    z.comment = "archive";
                  },
                  std::nullopt},
        ReaderRow{"Zip64EndRecord", [](RawZip& z) { z.zip64_end = true; }, std::nullopt}),
    [](const auto& info) { return info.param.label; });

// Plain text gives the same error as an archive without the marker, while a missing file keeps its
// system error, so callers can tell the two apart.
TEST_F(SessionFileTest, NotAZipAndAMissingFileAreRefused) {
  write_text(path("text.zsound"), "just some text, no archive");
  EXPECT_EQ(read_container_file(path("text.zsound")).error(), ProjectFileError::not_a_container());
  auto missing = read_container_file(path("missing.zsound"));
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), ProjectFileError(base::IoError::from_errno(ENOENT)));
}

TEST_F(SessionFileTest, TwoHundredThousandEntriesAreReadAndOneMoreIsRefused) {
  RawZip zip(session_entries());
  // The index is part of the name, so no name comes twice. Of the 200000 entries three belong to
  // the session, which leaves 199997 to be carried.
  while (zip.entries.size() < 200000) {
    zip.entries.push_back(RawEntry::stored(fmt::format("n/{}", zip.entries.size()), ""));
  }
  // The plain end record has 16 bits for the count and ends at 65535.
  zip.zip64_end = true;
  auto verified = read_container_file(save_raw(zip));
  ASSERT_TRUE(verified.has_value()) << verified.error().display();
  EXPECT_EQ(verified->data.carried.other_entries.size(), 199997u);

  zip.entries.push_back(RawEntry::stored("n/last", ""));
  EXPECT_EQ(read_container_file(save_raw(zip)).error(), ProjectFileError::limit("200001 entries"));
}

TEST_F(SessionFileTest, AnEntryCountOverTheLimitIsRefusedBeforeTheDirectoryIsRead) {
  RawZip zip(session_entries());
  zip.zip64_end = true;
  zip.declared_count = 4'000'000'000u;  // far more than the directory holds
  // The error repeats the claimed count, not the three entries that are there, so the count was
  // judged by itself.
  EXPECT_EQ(read_container_file(save_raw(zip)).error(), ProjectFileError::limit("4000000000 entries"));
}

// Calls the limit check directly, so sizes in gigabytes need no file. The name e is used only in
// messages; the kind of entry selects the size limit, and the rows mostly stand as pairs at and
// just over a bound.
TEST(CheckEntryLimits, AppliesEachLimitOnTheDeclaredSizes) {
  struct Row {
    ContainerEntry kind;
    std::uint64_t size;
    std::uint64_t compressed;
    std::uint64_t total_before;
    std::optional<std::string> limit;
  };
  const std::uint64_t kMiB = 1 << 20;
  // The ratio counts only above 1 MiB, so a mebibyte in 0 compressed bytes passes; one byte more
  // is reported as 1048577 to 1, a compressed size of 0 counting as 1. Two chunks of 2048 MiB fill
  // the total of 4294967296 exactly, and one byte more is refused. With the total already at the
  // largest 64-bit number, adding 1 must stay there and be refused, not wrap to 0 and pass.
  const std::vector<Row> rows = {
      {MimetypeEntry{}, 128, 128, 0, std::nullopt},
      {MimetypeEntry{}, 129, 129, 0, "e unpacks to 129 bytes"},
      {ManifestEntry{}, 16 * kMiB, 16 * kMiB, 0, std::nullopt},
      {ManifestEntry{}, 16 * kMiB + 1, 16 * kMiB, 0, "e unpacks to 16777217 bytes"},
      {DocumentEntry{}, 256 * kMiB + 1, 256 * kMiB, 0, "e unpacks to 268435457 bytes"},
      {ThumbnailEntry{}, 16 * kMiB + 1, 16 * kMiB, 0, "e unpacks to 16777217 bytes"},
      {PartEntry{"p"}, 256 * kMiB + 1, 256 * kMiB, 0, "e unpacks to 268435457 bytes"},
      {ChunkEntry{"f32", {}}, 2048 * kMiB, 2048 * kMiB, 0, std::nullopt},
      {ChunkEntry{"f32", {}}, 2048 * kMiB + 1, 2048 * kMiB, 0, "e unpacks to 2147483649 bytes"},
      {OtherEntry{"e"}, 64 * kMiB + 1, 64 * kMiB, 0, "e unpacks to 67108865 bytes"},
      {OtherEntry{"e"}, kMiB, 0, 0, std::nullopt},
      {OtherEntry{"e"}, kMiB + 1, 0, 0, "e is packed 1048577 to 1"},
      {OtherEntry{"e"}, 1048577, 1048, 0, std::nullopt},
      {OtherEntry{"e"}, 1048577, 1047, 0, "e is packed 1001 to 1"},
      {ChunkEntry{"f32", {}}, 2048 * kMiB, 2048 * kMiB, 2048 * kMiB, std::nullopt},
      {ChunkEntry{"f32", {}}, 2048 * kMiB, 2048 * kMiB, 2048 * kMiB + 1, "4294967297 bytes unpacked"},
      {OtherEntry{"e"}, 1, 1, UINT64_MAX, "18446744073709551615 bytes unpacked"},
  };
  for (const Row& row : rows) {
    // The total is passed by reference and carries the sum from entry to entry; an admitted entry
    // must raise it by its unpacked size.
    std::uint64_t total = row.total_before;
    auto admitted = check_entry_limits("e", row.kind, row.size, row.compressed, total);
    if (row.limit) {
      ASSERT_FALSE(admitted.has_value()) << *row.limit;
      EXPECT_EQ(admitted.error(), ProjectFileError::limit(*row.limit));
    } else {
      EXPECT_TRUE(admitted.has_value()) << admitted.error().display();
      EXPECT_EQ(total, row.total_before + row.size);
    }
  }
}

// Peers.

ContainerData file_document() {
  ContainerData data;
  std::vector<float> samples(2 * 50000);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Gives a fixed pattern between -0.5 and 0.5 that repeats after 251 samples, so runs are the
    // same each time.
    samples[i] = static_cast<float>((i * 7919) % 251) / 251.0f - 0.5f;
  }
  std::vector<std::uint8_t> block(samples.size() * sizeof(float));
  std::memcpy(block.data(), samples.data(), block.size());
  // The id must be taken before the block is moved into the chunk table below.
  const base::ChunkId id = chunk_id_of(block);
  data.document = *base::json::parse(R"({"kind":"file","file":{"sample_rate":48000,"channels":2,"frames":50000,)"
                                     R"("blocks":[")" + chunk_id_to_hex(id) + R"("],"markers":[]}})");
  data.chunks.emplace(id, chunk("f32", std::move(block)));
  return data;
}

TEST_F(SessionFileTest, InfoZipTestsWhatItCanRead) {
  ORV_REQUIRE_PEER_TOOL("unzip");
  const auto session = path("session.zsound");
  ASSERT_TRUE(write_session_file(session, session_by_path(), false, clock_).has_value());
  // Without chunks the archive has only stored and deflated entries, which unzip can test in full,
  // so its exit status must be 0.
  EXPECT_EQ(run("unzip -tq " + session.string() + " > /dev/null"), 0);

  const auto file = path("file.zsound");
  ASSERT_TRUE(write_session_file(file, file_document(), false, clock_).has_value());
  const auto report_path = path("report.txt");
  // The exit status is not checked here, because an entry is expected to be skipped: unzip as
  // tested does not unpack method 93. The report must show that the other entries were tested and
  // that the chunk is the only one left out.
  run("unzip -t " + file.string() + " > " + report_path.string() + " 2>&1");
  const std::string report = read_text(report_path);
  EXPECT_THAT(report, ::testing::HasSubstr("testing: mimetype"));
  EXPECT_THAT(report, ::testing::HasSubstr("testing: manifest.json"));
  EXPECT_THAT(report, ::testing::HasSubstr("testing: document.json"));
  EXPECT_THAT(report, ::testing::HasSubstr("skipping: chunks/"));
  EXPECT_THAT(report, ::testing::HasSubstr("No errors detected"));
  EXPECT_THAT(report, ::testing::HasSubstr("1 file skipped"));
}

// Writes the entries of `data` as files of a folder, as an unpacked container.
void unpack_into(const std::filesystem::path& folder, const ContainerData& data) {
  // Creates the outer folder as well; the streams below would not create a missing one.
  std::filesystem::create_directories(folder / "chunks");
  auto put = [&](const std::string& name, std::string_view bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before another program reads it.
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  put("mimetype", "application/x-suite-sound+zip");
  ContainerManifest manifest = *build_part_table(data, 9);
  std::string manifest_text;
  // A fatal assertion returns from this helper only, and it can be used here because the function
  // returns void. The calling test carries on.
  ASSERT_TRUE(append_json(manifest_value(manifest), manifest_text, true).has_value());
  put("manifest.json", manifest_text);
  put("document.json", *json_to_string(data.document));
  for (const auto& [id, stored] : data.chunks) {
    // Chunks are written unpacked, under the names they have in a container, so the other tool
    // decides how they are compressed.
    put(fmt::format("chunks/{}.{}", id, stored.kind), text_of(*stored.bytes));
  }
}

// Opens the file as a tab and gives its document as it would be saved again.
std::pair<Json, ChunkTable> opened_as_saved(const std::filesystem::path& file) {
  auto tab = open_session_file(file);
  EXPECT_TRUE(tab.has_value()) << file;
  if (!tab) {
    // The empty pair differs from the expected document, so the caller's comparison fails as well.
    return {};
  }
  // Goes the whole way: the container is read, turned into a document and back into the values a
  // save would write. Comparing those with the starting data also covers the conversion in both
  // directions.
  auto data = document_to_value(tab->history.current_step().document, tab->kept_container);
  EXPECT_TRUE(data.has_value());
  return {data->document, data->chunks};
}

TEST_F(SessionFileTest, ContainersRebuiltByOtherToolsOpenToTheSameDocument) {
  ORV_REQUIRE_PEER_TOOL("zip");
  ORV_REQUIRE_PEER_TOOL("python3");
  const ContainerData data = file_document();
  const auto folder = path("unpacked");
  unpack_into(folder, data);

  const auto by_zip = path("by-zip.zsound");
  // zip runs twice: first the marker alone with -0, so that it is the first entry and stored, then
  // the rest with compression. The cd makes the names relative to the folder, as the reader
  // expects them.
  ASSERT_EQ(run("cd " + folder.string() + " && zip -q -0 " + by_zip.string() + " mimetype && zip -q -r -6 " +
                by_zip.string() + " manifest.json document.json chunks"),
            0);
  // zip -r adds an entry for the folder itself. This makes sure it is there, so that the next line
  // really shows the reader skipping it.
  EXPECT_THAT(list(by_zip), ::testing::Contains(::testing::Field(&ListedEntry::name, "chunks/")));
  EXPECT_EQ(opened_as_saved(by_zip), std::pair(data.document, data.chunks));

  const auto by_python = path("by-python.zsound");
  // The script also writes the marker first and stored, but adds no folder entry. Its chunks are
  // deflated, where the writer of this program uses zstd, and must give the same bytes.
  const std::string script =
      "import os, sys, zipfile\n"
      "folder, target = sys.argv[1], sys.argv[2]\n"
      "with zipfile.ZipFile(target, 'w') as z:\n"
      "    z.write(os.path.join(folder, 'mimetype'), 'mimetype', zipfile.ZIP_STORED)\n"
      "    for name in ['manifest.json', 'document.json'] + ['chunks/' + c for c in sorted(os.listdir(os.path.join(folder, 'chunks')))]:\n"
      "        z.write(os.path.join(folder, name), name, zipfile.ZIP_DEFLATED)\n";
  write_text(path("pack.py"), script);
  ASSERT_EQ(run("python3 " + path("pack.py").string() + " " + folder.string() + " " + by_python.string()), 0);
  EXPECT_EQ(opened_as_saved(by_python), std::pair(data.document, data.chunks));
}

}  // namespace
}  // namespace sound_app::document
