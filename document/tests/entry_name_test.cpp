/*
 * Checks the naming, addressing, storage and error-text rules of the project container through
 * tables of inputs and exact results. Names go to `classify_entry_name`, which yields a typed
 * entry or a worded error. Chunk ids make a round trip between bytes and hex text,
 * `chunk_compression` picks a zip method from kind and length, and errors are compared by what
 * `display()` returns. The tables pin both sides of several limits, so a rule moved by one
 * character or one byte fails a row.
 */
#include <gtest/gtest.h>

#include <limits>

#include "document/session_file/chunk_compression.h"
#include "document/session_file/entry_name.h"

namespace sound_app::document {
namespace {

// Has to stay above `kHexId`: globals in one file are initialised in the order they are declared,
// and the id is parsed from this text.
const std::string kHex(64, 'a');
const base::ChunkId kHexId = *chunk_id_from_hex(kHex);

// One row: the name, and either the entry it must become or the exact error it must give.
struct NameCase {
  std::string name;
  std::expected<ContainerEntry, ProjectFileError> expected;
};

// Wraps the text in the same `container_error` the classifier is expected to return, so a row
// fails when the wording differs and not just when a name is wrongly accepted.
std::expected<ContainerEntry, ProjectFileError> refused(std::string text) {
  return std::unexpected(container_error(std::move(text)));
}

// The order of the rules decides several rows. "a//" ends in a slash but is refused before it can
// count as a folder, while "parts/x/" is a folder before the part-name rule sees it. For chunks
// the 64 digits and the dot are checked first, giving "chunk name" errors; only then is the text
// after that dot judged, so "f32.zst" is refused whole as a bad kind. A kind may have 16
// characters but not 17, and an entry name 200 but not 201.
TEST(ClassifyEntryName, FollowsTheRulesInOrder) {
  const std::vector<NameCase> cases = {
      {"mimetype", MimetypeEntry{}},
      {"manifest.json", ManifestEntry{}},
      {"document.json", DocumentEntry{}},
      {"thumbnail.png", ThumbnailEntry{}},
      {"Mimetype", OtherEntry{"Mimetype"}},
      {"parts/a.json", PartEntry{"a"}},
      {"parts/a_b-9.json", PartEntry{"a_b-9"}},
      {"parts/.json", refused("part name parts/.json")},
      {"parts/A.json", refused("part name parts/A.json")},
      {"parts/a.txt", refused("part name parts/a.txt")},
      {"parts/" + std::string(65, 'a') + ".json", refused("part name parts/" + std::string(65, 'a') + ".json")},
      {"parts/", FolderEntry{}},
      {"parts/x/", FolderEntry{}},
      {"chunks/", FolderEntry{}},
      {"chunks/" + kHex + ".f32", ChunkEntry{"f32", kHexId}},
      {"chunks/" + std::string(64, 'A') + ".f32", refused("chunk name chunks/" + std::string(64, 'A') + ".f32")},
      {"chunks/" + std::string(63, 'a') + ".f32", refused("chunk name chunks/" + std::string(63, 'a') + ".f32")},
      {"chunks/" + kHex, refused("chunk name chunks/" + kHex)},
      {"chunks/" + kHex + ".F32", refused("bad chunk kind F32")},
      {"chunks/" + kHex + "." + std::string(16, 'k'), ChunkEntry{std::string(16, 'k'), kHexId}},
      {"chunks/" + kHex + "." + std::string(17, 'k'), refused("bad chunk kind " + std::string(17, 'k'))},
      {"chunks/" + kHex + ".f32.zst", refused("bad chunk kind f32.zst")},
      {"chunks/" + kHex + ".", refused("bad chunk kind ")},
      {std::string(200, 'n'), OtherEntry{std::string(200, 'n')}},
      {std::string(201, 'n'), refused("entry name " + std::string(201, 'n'))},
      {"", refused("entry name ")},
      {"a//b", refused("entry name a//b")},
      {"./a", refused("entry name ./a")},
      {"a/../b", refused("entry name a/../b")},
      {"a/./", refused("entry name a/./")},
      {"/a", refused("entry name /a")},
      {"a b", refused("entry name a b")},
      {"a:b", refused("entry name a:b")},
      {"a\\b", refused("entry name a\\b")},
      {"caf\xc3\xa9", refused("entry name caf\xc3\xa9")},
      {"a\x7f", refused("entry name a\x7f")},
      {"a//", refused("entry name a//")},
      {"notes/readme.txt", OtherEntry{"notes/readme.txt"}},
      {"notes/", FolderEntry{}},
  };
  for (const NameCase& row : cases) {
    EXPECT_EQ(classify_entry_name(row.name), row.expected) << row.name;
  }
}

// The id's text must read back to the same id, and near misses must give `nullopt`. The upper-case
// check means something only while the id of these three bytes has at least one letter among its
// digits; with digits alone, `upper` would equal `text` and parse.
TEST(ChunkIds, TextIsSixtyFourLowerCaseDigits) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  const base::ChunkId id = chunk_id_of(bytes);
  const std::string text = chunk_id_to_hex(id);
  EXPECT_EQ(text.size(), 64u);
  EXPECT_EQ(chunk_id_from_hex(text), id);
  std::string upper = text;
  for (char& c : upper) {
    // The cast to `unsigned char` is needed because `toupper` is undefined for negative values
    // other than EOF, and plain `char` may be signed.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  EXPECT_EQ(chunk_id_from_hex(upper), std::nullopt);
  // One digit too few, one too many, then the right length with a character that is not a hex
  // digit.
  EXPECT_EQ(chunk_id_from_hex(text.substr(1)), std::nullopt);
  EXPECT_EQ(chunk_id_from_hex(text + "0"), std::nullopt);
  EXPECT_EQ(chunk_id_from_hex(std::string(63, '0') + "g"), std::nullopt);
}

// Two separate reasons lead to `Stored`: a kind that is already compressed, at whatever length, or
// a length below 256 bytes.
TEST(ChunkCompression, StoresCompressedKindsAndSmallChunks) {
  struct Case {
    std::string kind;
    std::uint64_t length;
    zip::Method method;
  };
  // The f32 rows sit on each side of the limit: 255 is stored, 256 is compressed. "woff3" is
  // compressed although "woff2" is stored, so kinds are matched whole and not by prefix. The
  // largest 64-bit length must not upset the choice either.
  const std::vector<Case> cases = {
      {"f32", 255, zip::Method::Stored},       {"f32", 256, zip::Method::Zstd},
      {"picture", 300, zip::Method::Zstd},     {"jpg", 10'000'000, zip::Method::Stored},
      {"flac", std::numeric_limits<std::uint64_t>::max(), zip::Method::Stored},
      {"woff2", 1000, zip::Method::Stored},    {"woff3", 1000, zip::Method::Zstd},
      {"carried", 0, zip::Method::Stored},
  };
  // 1 << 20 bytes is far above the size limit, so `Stored` here can come only from the kind.
  for (const char* kind : {"png", "jpg", "gif", "ogg", "mp3", "m4a", "aac", "mp4", "mov", "zst", "lz4", "zip",
                           "jpeg", "webp", "avif", "heic", "flac", "opus", "woff", "woff2"}) {
    EXPECT_EQ(chunk_compression(kind, 1 << 20), zip::Method::Stored) << kind;
  }
  for (const Case& row : cases) {
    EXPECT_EQ(chunk_compression(row.kind, row.length), row.method) << row.kind << " " << row.length;
  }
}

// Fixes the full text of each error. `container_error` puts "damaged: " before its text, and
// `entry_read_error` gives the same prefix followed by the entry's name and the reason.
TEST(ProjectFileError, DisplaysEachVariant) {
  const std::vector<std::pair<ProjectFileError, std::string>> cases = {
      {ProjectFileError(base::IoError::custom(base::IoErrorKind::Other, "the file is read-only")),
       "the file is read-only"},
      {ProjectFileError::not_a_container(), "not a project file"},
      {ProjectFileError::wrong_format("image", "sound"), "a project file of image, not sound"},
      {ProjectFileError::too_new(3), "needs a newer version (format 3)"},
      {container_error("no manifest"), "damaged: no manifest"},
      {ProjectFileError::limit("200001 entries"), "over a limit: 200001 entries"},
      {ProjectFileError::migration(1, "the document is not an object"),
       "could not upgrade from format 1: the document is not an object"},
      {entry_read_error("document.json", "unexpected end of file"), "damaged: document.json: unexpected end of file"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.display(), text);
  }
}

}  // namespace
}  // namespace sound_app::document
