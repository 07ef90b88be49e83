/*
 * Builds one container whose marker, manifest, parts and chunks agree, then checks what
 * verify_container makes of it, as it stands or altered. The manifest enters the contents as JSON
 * text, so an edit is made to a parsed value and written back as bytes. A table of mutations pairs
 * each change with the exact error expected, or with none when it must still pass. Separate tests
 * follow upgrades from format 1, carried versions, thumbnails and repeated keys.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/json/parse.h"
#include "document/session_file/entry_name.h"
#include "document/tests/container_equality.h"
#include "document/session_file/json_text.h"
#include "document/session_file/verify_container.h"

namespace sound_app::document {
namespace {

using base::json::Value;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// These three are initialized top to bottom: the id is computed from the bytes and the hex text
// from the id. The 400 is repeated as the chunk's size in good_manifest, so both change together.
const std::vector<std::uint8_t> kChunkBytes(400, 3);
const base::ChunkId kChunkId = chunk_id_of(kChunkBytes);
const std::string kChunkHex = chunk_id_to_hex(kChunkId);

// Carries one extra key at each level, later on top, p in the part and c in the chunk, so that a
// test can see them come back. The chunk's key is the hex id of kChunkBytes; without that match
// the good container would fail.
Value good_manifest() {
  return *base::json::parse(R"({"format":"sound","version":2,"min_reader":2,"app_version":"1.2.1","created":7,)"
                            R"("modified":8,"parts":{"notes":{"size":2,"p":1}},"chunks":{")" +
                            kChunkHex + R"(":{"kind":"f32","size":400,"c":2}},"later":true})");
}

// Varies the manifest alone. The part, chunk and document stay fixed, so a manifest that lists
// another part or chunk gives a container that disagrees with itself.
ContainerContents contents_with(const Value& manifest) {
  ContainerContents contents;
  contents.mimetype = bytes_of("application/x-suite-sound+zip");
  contents.manifest = bytes_of(*json_to_string(manifest));
  contents.document = bytes_of(R"({"kind":"session","session":{}})");
  contents.parts.emplace("notes", bytes_of("[]"));
  contents.chunks.emplace(kChunkId, RawChunk{"f32", kChunkBytes});
  contents.other_entries.emplace("notes/readme.txt", bytes_of("hi"));
  return contents;
}

ContainerContents good_contents() { return contents_with(good_manifest()); }

TEST(VerifyContainer, FillsTheDataAndTheManifest) {
  auto verified = verify_container(good_contents(), true);
  ASSERT_TRUE(verified.has_value()) << verified.error().display();
  const ContainerData& data = verified->data;
  EXPECT_EQ(data.carried.created, 7);
  // Only keys the manifest format does not use itself land in extra. The next two lines show the
  // same split inside a part and a chunk, where size and kind are left out.
  EXPECT_EQ(*json_to_string(data.carried.extra), R"({"later":true})");
  EXPECT_EQ(*json_to_string(data.carried.part_extras.at("notes")), R"({"p":1})");
  EXPECT_EQ(*json_to_string(data.carried.chunk_extras.at(kChunkId)), R"({"c":2})");
  EXPECT_EQ(data.carried.other_entries.at("notes/readme.txt"), bytes_of("hi"));
  EXPECT_EQ(data.carried.carried_version, std::nullopt);
  EXPECT_EQ(data.thumbnail, std::nullopt);
  EXPECT_EQ(*json_to_string(data.document), R"({"kind":"session","session":{}})");
  EXPECT_EQ(*json_to_string(data.parts.at("notes")), "[]");
  // The expected chunk has its own allocation, so this match rests on comparing the bytes, not the
  // pointers.
  EXPECT_EQ(data.chunks.at(kChunkId), (StoredChunk{"f32", std::make_shared<const Bytes>(kChunkBytes)}));
  EXPECT_FALSE(verified->upgraded);
  EXPECT_EQ(verified->version, 2u);
  EXPECT_EQ(verified->manifest.modified, 8);
}

struct Mutation {
  std::string label;
  std::function<void(ContainerContents&)> change;
  std::optional<ProjectFileError> error;  // none: verification passes
  // With true, a missing marker is not_a_container. The two journal cases pass false and get
  // through with no marker or with nonsense in it.
  bool require_marker = true;
};

// Starts from a new good_manifest and replaces the whole manifest text, so a second call on the
// same contents drops the edits of the first.
void set_manifest(ContainerContents& contents, const std::function<void(Value&)>& edit) {
  Value manifest = good_manifest();
  edit(manifest);
  contents.manifest = bytes_of(*json_to_string(manifest));
}

std::function<void(ContainerContents&)> marker(std::string text) {
  return [text](ContainerContents& c) { c.mimetype = bytes_of(text); };
}

// Returns a change to be run later, hence the copies in the outer capture; the inner one may refer
// to them because set_manifest runs it before returning. The pair decides the outcome: 3 and 3 is
// too new, 7 and 2 passes, 2 and 3 is malformed.
std::function<void(ContainerContents&)> versions(std::uint32_t version, std::uint32_t min_reader) {
  return [=](ContainerContents& c) {
    set_manifest(c, [&](Value& m) {
      m["version"] = version;
      m["min_reader"] = min_reader;
    });
  };
}

class VerifyContainerMutation : public ::testing::TestWithParam<Mutation> {};

TEST_P(VerifyContainerMutation, GivesTheFirstFailure) {
  ContainerContents contents = good_contents();
  GetParam().change(contents);
  auto verified = verify_container(std::move(contents), GetParam().require_marker);
  // A case without an error ends here; the lines below read error(), which needs a failed result.
  if (!GetParam().error) {
    EXPECT_TRUE(verified.has_value()) << verified.error().display();
    return;
  }
  ASSERT_FALSE(verified.has_value());
  EXPECT_EQ(verified.error(), *GetParam().error) << verified.error().display();
}

INSTANTIATE_TEST_SUITE_P(
    Checks, VerifyContainerMutation,
    ::testing::Values(
        Mutation{"NoMarker", [](ContainerContents& c) { c.mimetype.reset(); }, ProjectFileError::not_a_container()},
        Mutation{"NoMarkerInAJournal", [](ContainerContents& c) { c.mimetype.reset(); }, std::nullopt, false},
        Mutation{"AnyMarkerInAJournal", marker("nonsense"), std::nullopt, false},
        Mutation{"MarkerOfAnotherKind", marker("application/x-suite-image+zip"),
                 ProjectFileError::wrong_format("image", "sound")},
        Mutation{"MarkerWithALineBreak", marker("application/x-suite-sound+zip\n"), ProjectFileError::not_a_container()},
        Mutation{"MarkerWithAnEmptyKind", marker("application/x-suite-+zip"), ProjectFileError::wrong_format("", "sound")},
        Mutation{"MarkerNotUtf8", marker("application/x-suite-\xff+zip"), ProjectFileError::not_a_container()},
        Mutation{"MarkerTooShort", marker("application/x-suite+zip"), ProjectFileError::not_a_container()},
        Mutation{"NoManifest", [](ContainerContents& c) { c.manifest.reset(); }, container_error("no manifest")},
        Mutation{"ManifestFollowedByText",
                 [](ContainerContents& c) { c.manifest->push_back('x'); },
                 container_error("manifest: trailing characters at line 1 column " +
                                 std::to_string(good_contents().manifest->size() + 1))},
        Mutation{"ManifestFollowedByALineBreak", [](ContainerContents& c) { c.manifest->push_back('\n'); },
                 std::nullopt},
        Mutation{"ManifestOfAnotherFormat", [](ContainerContents& c) { set_manifest(c, [](Value& m) { m["format"] = "image"; }); },
                 ProjectFileError::wrong_format("image", "sound")},
        Mutation{"VersionZero", versions(0, 0), container_error("version 0 readable from 0")},
        Mutation{"MinReaderZero", versions(2, 0), container_error("version 2 readable from 0")},
        Mutation{"MinReaderAboveVersion", versions(2, 3), container_error("version 2 readable from 3")},
        Mutation{"NeedsANewerReader", versions(3, 3), ProjectFileError::too_new(3)},
        Mutation{"LaterVersionReadableNow", versions(7, 2), std::nullopt},
        Mutation{"NoDocument", [](ContainerContents& c) { c.document.reset(); }, container_error("no document")},
        Mutation{"DocumentNotJson", [](ContainerContents& c) { c.document = bytes_of("{"); },
                 container_error(
                     "document: syntax error while parsing object key - unexpected end of input; expected string literal at "
                     "line 1 column 1")},
        Mutation{"DocumentFollowedByWhiteSpace", [](ContainerContents& c) { c.document->push_back(' '); }, std::nullopt},
        Mutation{"PartMissing", [](ContainerContents& c) { c.parts.clear(); }, container_error("part notes is missing")},
        Mutation{"PartNotJson", [](ContainerContents& c) { c.parts["notes"] = bytes_of("[1,]"); },
                 container_error(
                     "part notes: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal at line 1 "
                     "column 4")},
        Mutation{"PartSizeWrongButValid", [](ContainerContents& c) { c.parts["notes"] = bytes_of("[1, 2, 3]"); },
                 std::nullopt},
        Mutation{"ChunkIdUpperCase",
                 [](ContainerContents& c) {
                   // Replaces the chunk list so that the upper-case id is its only key. The error
                   // names the id and not a missing chunk, so the form of an id is judged before
                   // its chunk is looked up. The good chunk is now unlisted and plays no part.
                   set_manifest(c, [](Value& m) {
                     m["chunks"] = Value::object();
                     m["chunks"][std::string(64, 'A')] = *base::json::parse(R"({"kind":"f32","size":1})");
                   });
                 },
                 container_error("chunk id " + std::string(64, 'A'))},
        Mutation{"ChunkMissing", [](ContainerContents& c) { c.chunks.clear(); },
                 container_error("chunk " + kChunkHex + " is missing")},
        Mutation{"ChunkOfAnotherKind", [](ContainerContents& c) { c.chunks.begin()->second.kind = "picture"; },
                 container_error("chunk " + kChunkHex + " is not what the manifest says")},
        Mutation{"ChunkOneByteShort", [](ContainerContents& c) { c.chunks.begin()->second.bytes.pop_back(); },
                 container_error("chunk " + kChunkHex + " is not what the manifest says")},
        Mutation{"ChunkBytesChanged", [](ContainerContents& c) { c.chunks.begin()->second.bytes[0] ^= 1; },
                 container_error("chunk " + kChunkHex + " does not match its content")},
        Mutation{"FirstFailureDecides",
                 [](ContainerContents& c) {
                   // Breaks a part and a chunk at once. The part's error comes out, which pins
                   // that parts are checked before chunks.
                   c.parts.clear();
                   c.chunks.begin()->second.bytes[0] ^= 1;
                 },
                 container_error("part notes is missing")},
        Mutation{"UnlistedEntriesAreIgnored",
                 [](ContainerContents& c) {
                   // The manifest names none of these three. The part would fail to parse if it
                   // were listed, yet verification passes, because unlisted entries are not
                   // checked.
                   c.parts.emplace("other", bytes_of("not json"));
                   c.chunks.emplace(base::ChunkId{}, RawChunk{"f32", bytes_of("x")});
                   c.thumbnail = bytes_of("png");
                 },
                 std::nullopt},
        Mutation{"Format1ArrayDocument",
                 [](ContainerContents& c) {
                   // Calls the function that versions returns at once, then swaps the document.
                   // The array is valid JSON and gets past parsing; the step up from format 1 is
                   // what refuses it.
                   versions(1, 1)(c);
                   c.document = bytes_of("[]");
                 },
                 ProjectFileError::migration(1, "the document is not an object")}),
    [](const auto& info) { return info.param.label; });

TEST(VerifyContainer, UpgradesFormat1AndCarriesLaterVersions) {
  ContainerContents old = good_contents();
  versions(1, 1)(old);
  // The old form has no kind and no session key; the upgrade wraps the whole object under session.
  old.document = bytes_of(R"({"tracks":[]})");
  auto upgraded = verify_container(std::move(old), true);
  ASSERT_TRUE(upgraded.has_value());
  EXPECT_TRUE(upgraded->upgraded);
  // Reports the version the file had, although the document is already in the new form.
  EXPECT_EQ(upgraded->version, 1u);
  EXPECT_EQ(*json_to_string(upgraded->data.document), R"({"kind":"session","session":{"tracks":[]}})");
  EXPECT_EQ(upgraded->data.carried.carried_version, std::nullopt);

  ContainerContents later = good_contents();
  versions(7, 2)(later);
  auto carried = verify_container(std::move(later), true);
  ASSERT_TRUE(carried.has_value());
  EXPECT_EQ(carried->data.carried.carried_version, std::pair(7u, 2u));

  // A min_reader below the version is not enough to be carried: 2 and 1 leaves the field empty.
  ContainerContents low = good_contents();
  versions(2, 1)(low);
  auto plain = verify_container(std::move(low), true);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->data.carried.carried_version, std::nullopt);
}

// Tries the entry without the manifest key, both together, and the key without the entry. Only
// both together give a thumbnail, and neither mismatch is an error, unlike a listed part or chunk
// that is missing.
TEST(VerifyContainer, KeepsAThumbnailOnlyWhenTheManifestNamesOne) {
  ContainerContents unnamed = good_contents();
  unnamed.thumbnail = bytes_of("png bytes");
  auto dropped = verify_container(std::move(unnamed), true);
  ASSERT_TRUE(dropped.has_value());
  EXPECT_EQ(dropped->data.thumbnail, std::nullopt);

  Value manifest = good_manifest();
  manifest["thumbnail"] = "thumbnail.png";
  ContainerContents named = contents_with(manifest);
  named.thumbnail = bytes_of("png bytes");
  auto kept = verify_container(std::move(named), true);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->data.thumbnail, bytes_of("png bytes"));

  auto missing = verify_container(contents_with(manifest), true);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->data.thumbnail, std::nullopt);
}

TEST(VerifyContainer, RepeatedKeysInTheDocumentKeepTheLaterValue) {
  ContainerContents contents = good_contents();
  contents.document = bytes_of(R"({"kind":"session","a":1,"session":{"b":[1],"b":[2]},"a":2})");
  auto verified = verify_container(std::move(contents), true);
  ASSERT_TRUE(verified.has_value()) << verified.error().display();
  // The repeated a takes the value 2 but keeps the place of its first appearance, before session.
  // The inner b becomes [2]: the later array replaces the earlier one and is not joined to it.
  EXPECT_EQ(*json_to_string(verified->data.document), R"({"kind":"session","a":2,"session":{"b":[2]}})");
}

}  // namespace
}  // namespace sound_app::document
