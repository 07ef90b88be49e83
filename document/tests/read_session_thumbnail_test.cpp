/*
 * Feeds files to read_session_thumbnail and compares the result with kPicture or nullopt. The
 * inputs are session files made by write_session_file, files that are no container at all, and
 * archives put together entry by entry with RawZip. In the table test each row's function alters a
 * fresh copy of entries_with_picture, which is saved through save_raw and read back, so rows do
 * not affect one another. The rows address entries by index, which ties them to the order
 * mimetype, manifest, thumbnail.
 */
#include "document/session_file/read_session_thumbnail.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/json/parse.h"
#include "base/testing/file_test_folder.h"
#include "document/session_file/write_session_file.h"
#include "document/tests/raw_zip.h"

namespace sound_app::document {
namespace {

using testing::bytes_of;
using testing::RawEntry;
using testing::RawZip;

const std::vector<std::uint8_t> kPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3};

class ReadSessionThumbnail : public base::testing::FileTestFolder {
 protected:
  std::filesystem::path save_raw(const RawZip& zip) {
    const auto bytes = zip.build();
    const auto file = path("raw.zsound");
    write_text(file, std::string(bytes.begin(), bytes.end()));
    return file;
  }
};

TEST_F(ReadSessionThumbnail, ASessionFileGivesItsPicture) {
  ContainerData data;
  data.document = *base::json::parse(R"({"kind":"session","session":{}})");
  data.thumbnail = kPicture;
  const auto file = path("with picture.zsound");
  ASSERT_TRUE(write_session_file(file, data, false).has_value());
  EXPECT_EQ(read_session_thumbnail(file), kPicture);

  // With no thumbnail written the answer must be nullopt, not an empty vector.
  data.thumbnail.reset();
  const auto plain = path("plain.zsound");
  ASSERT_TRUE(write_session_file(plain, data, false).has_value());
  EXPECT_EQ(read_session_thumbnail(plain), std::nullopt);
}

TEST_F(ReadSessionThumbnail, OtherFilesGiveNone) {
  // The literal holds zero bytes, so its length is given; without it the string would end after
  // five characters.
  write_text(path("take.wav"), std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
  EXPECT_EQ(read_session_thumbnail(path("take.wav")), std::nullopt);
  EXPECT_EQ(read_session_thumbnail(path("gone.zsound")), std::nullopt);
  EXPECT_EQ(read_session_thumbnail(folder_), std::nullopt);
}

std::vector<RawEntry> entries_with_picture() {
  return {RawEntry::stored("mimetype", "application/x-suite-sound+zip"),
          RawEntry::deflated("manifest.json", bytes_of("{}")), RawEntry::stored("thumbnail.png", kPicture)};
}

// Claims an unpacked size without building that many bytes: the data is only cut or zero-filled to
// compressed_size.
RawEntry declared(RawEntry entry, std::uint64_t size, std::uint64_t compressed_size) {
  entry.size = size;
  entry.compressed_size = compressed_size;
  entry.data.resize(compressed_size);
  return entry;
}

TEST_F(ReadSessionThumbnail, HostileArchivesGiveNoneBeforeAnythingIsUnpacked) {
  struct Row {
    std::string label;
    std::function<void(RawZip&)> change;
    bool gives_picture;
  };
  const std::string chunk = "chunks/" + std::string(64, 'a') + ".f32";
  // The claims are picked to break one limit at a time. A picture of 16777217 bytes in 70000 is
  // packed only 239 to 1, so its size alone refuses it; 1048577 / 1047 gives 1001 and 3145728 /
  // 2048 gives 1536, both above 1000. A bad chunk or a bad name elsewhere in the archive withholds
  // the picture too.
  for (const Row& row : std::vector<Row>{
           {"as made", [](RawZip&) {}, true},
           {"picture over 16 MiB",
            [](RawZip& z) { z.entries[2] = declared(RawEntry::stored("thumbnail.png", ""), (16 << 20) + 1, 70000); },
            false},
           {"picture packed 1001 to 1",
            [](RawZip& z) { z.entries[2] = declared(RawEntry::zstd("thumbnail.png", {}), 1048577, 1047); }, false},
           {"another entry over its limit",
            [&](RawZip& z) { z.entries.push_back(declared(RawEntry::zstd(chunk, {}), 3 << 20, 2048)); }, false},
           {"more entries than the reader takes",
            [](RawZip& z) {
              // The plain end record counts entries in 16 bits, at most 65535, so a count of
              // 200001 needs the zip64 record.
              z.zip64_end = true;
              z.declared_count = 200'001;
            },
            false},
           {"picture twice", [](RawZip& z) { z.entries.push_back(RawEntry::stored("thumbnail.png", kPicture)); },
            false},
           {"picture claims more than it holds",
            [](RawZip& z) {
              // Both sizes say 12 while the data has 11 bytes, so the two claims agree with each
              // other but not with the data.
              RawEntry entry = RawEntry::stored("thumbnail.png", kPicture);
              entry.size = entry.compressed_size = kPicture.size() + 1;
              z.entries[2] = entry;
            },
            false},
           {"another container kind",
            [](RawZip& z) { z.entries[0] = RawEntry::stored("mimetype", "application/x-suite-journal+zip"); }, true},
           {"another family",
            [](RawZip& z) { z.entries[0] = RawEntry::stored("mimetype", "application/x-other-sound+zip"); }, false},
           {"marker compressed",
            [](RawZip& z) {
              z.entries[0] = RawEntry::deflated("mimetype", bytes_of("application/x-suite-sound+zip"));
            },
            false},
           {"marker not first", [](RawZip& z) { std::swap(z.entries[0], z.entries[1]); }, false},
           {"bad entry name", [](RawZip& z) { z.entries.push_back(RawEntry::stored("a b", "x")); }, false},
       }) {
    SCOPED_TRACE(row.label);
    RawZip zip(entries_with_picture());
    row.change(zip);
    EXPECT_EQ(read_session_thumbnail(save_raw(zip)),
              row.gives_picture ? std::optional<std::vector<std::uint8_t>>(kPicture) : std::nullopt);
  }
}

}  // namespace
}  // namespace sound_app::document
