/*
 * Feeds archives built in memory to `read_container_thumbnail` and expects either the exact
 * picture bytes or nothing. Each row alters one sound three-entry archive or supplies bytes that
 * are no archive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/session_file/read_session_thumbnail.h"
#include "document/tests/raw_zip.h"

namespace sound_app::document {
namespace {

using testing::bytes_of;
using testing::RawEntry;
using testing::RawZip;

// Eleven bytes are no complete image, so getting them back shows that the picture is handed over
// without being decoded.
const std::vector<std::uint8_t> kPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 4, 5, 6};

// Session bytes held in memory follow the same rules as a session file.
TEST(ReadContainerThumbnail, BytesInMemoryGiveThePictureUnderTheFilesLimits) {
  struct Row {
    std::string label;
    std::function<std::vector<std::uint8_t>()> bytes;
    bool gives_picture;
  };
  // Returns a callable that builds a new archive and applies `change` just before `build`. Rows
  // address entries by position: 0 is the type, 2 the picture, which is also the last.
  const auto zip_of = [](std::function<void(RawZip&)> change) {
    return [change = std::move(change)] {
      RawZip zip({RawEntry::stored("mimetype", "application/x-suite-sound+zip"),
                  RawEntry::deflated("manifest.json", bytes_of("{}")), RawEntry::stored("thumbnail.png", kPicture)});
      change(zip);
      return zip.build();
    };
  };
  const std::vector<Row> rows{
      {"a session with a picture", zip_of([](RawZip&) {}), true},
      {"without a picture", zip_of([](RawZip& z) { z.entries.pop_back(); }), false},
      {"another family",
       zip_of([](RawZip& z) { z.entries[0] = RawEntry::stored("mimetype", "application/x-other-sound+zip"); }), false},
      {"a picture over 16 MiB declared", zip_of([](RawZip& z) {
         // Declares 16777217 bytes, one more than 16 MiB, while the 70000 bytes present match the
         // declared compressed size.
         RawEntry entry = RawEntry::stored("thumbnail.png", "");
         entry.size = (16 << 20) + 1;
         entry.compressed_size = 70000;
         entry.data.resize(70000);
         z.entries[2] = entry;
       }),
       false},
      {"no zip at all", [] { return bytes_of("RIFF....WAVEfmt "); }, false},
      {"nothing", [] { return std::vector<std::uint8_t>{}; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const std::vector<std::uint8_t> bytes = row.bytes();
    EXPECT_EQ(read_container_thumbnail(bytes),
              row.gives_picture ? std::optional<std::vector<std::uint8_t>>(kPicture) : std::nullopt);
  }
}

}  // namespace
}  // namespace sound_app::document
