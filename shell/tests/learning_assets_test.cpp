/*
 * Compares the sample recordings and guide pictures built into the program with the committed
 * files they come from, then checks the format of those files. The first test ties compiled bytes
 * to files on disk; the later ones can therefore examine whichever side is easier, the files for
 * FLAC headers and the bytes for MP3 tags and JPEG pictures. The manifest test works on the folder
 * alone and needs its list, sizes and digests to agree with what is there.
 */
#include "shell/home/learning_assets.h"

#include <gtest/gtest.h>

#include <FLAC/metadata.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "net/sha256.h"
#include "shell/learn/guides.h"
#include "ui/image_decoding.h"

namespace shell::home::assets {
namespace {

namespace fs = std::filesystem;

// The path comes from a macro set by the build, so the tests do not depend on the directory they
// are started in.
const fs::path kFolder = ORV_LEARNING_FOLDER;

std::string text_of(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

// Gives a view, not a copy: the string has to outlive the result.
Bytes bytes_of(const std::string& text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }

// The recordings, with the committed file each one is compiled from.
struct Recording {
  std::string file;
  // A function instead of the bytes themselves, so nothing is fetched while this table is being
  // initialised, only when a test asks.
  Bytes (*bytes)();
};
const std::vector<Recording> kRecordings{
    {"Dialogue with hum.flac", dialogue_with_hum_flac},   {"Dialogue.flac", dialogue_flac},
    {"Narration with clicks.flac", narration_with_clicks_flac}, {"Reading with fan noise.flac", reading_with_fan_noise_flac},
    {"Piano piece.mp3", piano_piece_mp3},                 {"Birds at dawn.mp3", birds_at_dawn_mp3},
};

TEST(LearningAssets, TheProgramCarriesTheCommittedFiles) {
  for (const Recording& recording : kRecordings) {
    SCOPED_TRACE(recording.file);
    EXPECT_EQ(text_of(recording.bytes()), base::testing::read_file_text(kFolder / recording.file));
  }
  EXPECT_EQ(text_of(picture("open")), base::testing::read_file_text(kFolder / "pictures/open.jpg"));
  // An unknown name gives empty bytes rather than an error, so callers can tell a missing picture
  // by its size.
  EXPECT_TRUE(picture("no-such-picture").empty());
}

TEST(LearningAssets, TheFlacRecordingsAreMono16Bit32kHzAtTheirFrameCounts) {
  // Frame counts fix the length exactly: at 32000 frames a second, 1198400 is 37.45 s and 775040
  // is 24.22 s. A recording made anew with another length needs its number changed here.
  const std::map<std::string, FLAC__uint64> frames{{"Dialogue with hum.flac", 1198400},
                                                   {"Dialogue.flac", 1198400},
                                                   {"Narration with clicks.flac", 877120},
                                                   {"Reading with fan noise.flac", 775040}};
  for (const auto& [file, count] : frames) {
    SCOPED_TRACE(file);
    FLAC__StreamMetadata info;
    // Reads just the stream's header block from the file; no audio is decoded.
    ASSERT_TRUE(FLAC__metadata_get_streaminfo((kFolder / file).c_str(), &info));
    EXPECT_EQ(info.data.stream_info.channels, 1u);
    EXPECT_EQ(info.data.stream_info.bits_per_sample, 16u);
    EXPECT_EQ(info.data.stream_info.sample_rate, 32000u);
    EXPECT_EQ(info.data.stream_info.total_samples, count);
  }
}

TEST(LearningAssets, TheMp3RecordingsStartWithAnId3Version4Tag) {
  for (Bytes mp3 : {piano_piece_mp3(), birds_at_dawn_mp3()}) {
    // An ID3v2 header is ten bytes long, and the check also keeps first(4) within the data.
    ASSERT_GE(mp3.size(), 10u);
    EXPECT_EQ(text_of(mp3.first(4)), std::string("ID3\x04", 4));
  }
}

TEST(LearningAssets, EveryPictureIsA640By400Jpeg) {
  std::vector<std::string> names{"two-voices", "podcast", "voiceover", "lecture", "piano", "birds"};
  for (const learn::Guide& guide : learn::built_in_guides()) names.push_back(guide.id);
  const std::set<std::string> distinct(names.begin(), names.end());
  // Six sample names and thirteen guide ids make 19 only if no name is in both lists; a shared one
  // would make the set smaller.
  EXPECT_EQ(distinct.size(), 19u);
  for (const std::string& name : distinct) {
    SCOPED_TRACE(name);
    // These two guides have no picture under their own id and use the one of a sample, as the next
    // test checks from the guide's side.
    const Bytes jpeg = picture(name == "export" ? "voiceover" : name == "loud" ? "lecture" : name);
    ASSERT_GE(jpeg.size(), 2u);
    // 0xFF 0xD8 is the marker that starts a JPEG. The decoder also takes PNG, so decoding alone
    // would not prove the format.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const auto image = ui::decode_png_or_jpeg(jpeg, ui::ImageDecodeLimits{4096, 4096, 1u << 26});
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width(), 640u);
    EXPECT_EQ(image->height(), 400u);
  }
}

TEST(LearningAssets, TwoGuidesShowThePicturesOfTheirSamples) {
  std::map<std::string, Bytes> pictures;
  for (const learn::Guide& guide : learn::built_in_guides()) pictures[guide.id] = guide.picture;
  // Compares addresses, not content: the guide must point to the sample's own bytes rather than
  // carry an equal copy.
  EXPECT_EQ(pictures["export"].data(), picture("voiceover").data());
  EXPECT_EQ(pictures["loud"].data(), picture("lecture").data());
  EXPECT_EQ(pictures["open"].data(), picture("open").data());
}

// Each line: name, size, SHA-256 and recipe, separated by tabs.
TEST(LearningAssets, TheManifestListsEveryOutputWithItsSizeAndDigest) {
  std::ifstream manifest(kFolder / "MANIFEST");
  ASSERT_TRUE(manifest);
  std::set<std::string> listed;
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string name, size, digest, recipe;
    // The first three fields end at a tab and the recipe takes the rest of the line. A line with
    // too few fields, even a blank one, stops the test here.
    ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, size, '\t') &&
                std::getline(fields, digest, '\t') && std::getline(fields, recipe))
        << line;
    SCOPED_TRACE(name);
    EXPECT_FALSE(recipe.empty());
    const std::string bytes = base::testing::read_file_text(kFolder / name);
    EXPECT_EQ(std::to_string(bytes.size()), size);
    sound_app::net::Sha256 sha;
    sha.update(bytes_of(bytes));
    EXPECT_EQ(sound_app::net::hex_digest(sha.finish()), digest);
    listed.insert(name);
  }
  std::set<std::string> outputs;
  for (const auto& entry : fs::recursive_directory_iterator(kFolder)) {
    // Manifest names are relative to the folder and use forward slashes, as in pictures/open.jpg;
    // generic_string gives that form on every platform.
    const std::string relative = fs::relative(entry.path(), kFolder).generic_string();
    const std::string extension = entry.path().extension().string();
    // The filter keeps out directories and the manifest itself, which is not an output.
    if (entry.is_regular_file() && (extension == ".flac" || extension == ".mp3" || extension == ".jpg" || extension == ".png")) {
      outputs.insert(relative);
    }
  }
  // Works both ways: a file the manifest lacks and a listed name that is no such file each make
  // the sets differ. Adding an output means a new manifest line and a new count below.
  EXPECT_EQ(listed, outputs);
  EXPECT_EQ(outputs.size(), 24u);
}

}  // namespace
}  // namespace shell::home::assets
