// Whatever opens must save as a session that opens again: every limit the
// audio loader lets through has to be one the session reader accepts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "audio/loaded_audio.h"
#include "audio/tests/chunk_builder.h"
#include "audio/tests/export_test_support.h"
#include "audio/tests/peer_fixtures.h"
#include "audio/wav_metadata.h"
#include "base/testing/file_test_folder.h"
#include "base/testing/peer_tool.h"
#include "base/utf8_lossy.h"
#include "document/document_value.h"
#include "document/session_file/open_session_file.h"
#include "document/session_file/write_session_file.h"

namespace sound_app::document {
namespace {

using audio::testing::ByteWriter;
using audio::testing::Bytes;
using audio::testing::silent_wav;

// A "cue " chunk of `count` points, one per frame cycling through `frames`,
// that declares `declared` points.
Bytes cue_chunk(std::uint32_t count, std::uint32_t declared, std::uint32_t frames) {
  // The declared count goes in first and `count` points follow whatever it says, so a chunk can
  // promise fewer points than it holds, as with 0 declared and `kMaxCuePoints` + 1 written.
  ByteWriter body;
  body.u32(declared);
  for (std::uint32_t id = 0; id < count; ++id) {
    // Six fields of four bytes make one point, 24 bytes in all. The last is the frame: with
    // `frames` 100, id 250 lands on frame 50. `frames` must not be 0 when there are points, as it
    // is the divisor.
    body.u32(id).u32(0).id("data").u32(0).u32(0).u32(id % frames);
  }
  return ByteWriter().chunk("cue ", body.take()).take();
}

// One WAV built in memory and what the document must hold after loading. The last three fields are
// the loader's result, not the file's own figures: the 32-channel row expects 2 channels.
struct LimitCase {
  std::string label;
  Bytes wav;
  std::size_t markers;
  std::size_t channels;
  std::uint32_t rate;
};

// Base of both parameterised suites below, so that a made-up WAV and a file written by ffmpeg go
// through the same open, save and reopen steps.
class OpenedFileTest : public base::testing::FileTestFolder {
 protected:
  // Saves the document as a session and opens that again.
  void expect_saved_and_reopened(const DocumentTab& opened) {
    // A reference into the history of `opened`, which must stay alive and unchanged until the
    // comparison at the end. The ASSERTs here leave only this helper; the calling test carries on
    // after it.
    const Document& document = opened.history.current_step().document;
    auto data = document_to_value(document, opened.kept_container);
    ASSERT_TRUE(data.has_value());
    const auto saved = path("saved.zsound");
    auto written = write_session_file(saved, *data, false);
    ASSERT_TRUE(written.has_value()) << written.error().display();
    auto reopened = open_session_file(saved);
    ASSERT_TRUE(reopened.has_value()) << reopened.error().name();
    EXPECT_TRUE(Document::eq(reopened->history.current_step().document, document));
  }

  // Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value. A
  // failed load therefore gives nullopt, and callers must test the result before using it.
  std::optional<DocumentTab> open(const std::filesystem::path& source) {
    auto loaded = audio::load_audio_file(source);
    EXPECT_TRUE(loaded.has_value()) << loaded.error().name();
    return loaded ? std::optional(from_decoded(std::move(*loaded), source)) : std::nullopt;
  }
};

class OpenedFileRoundTrip : public OpenedFileTest, public ::testing::WithParamInterface<LimitCase> {};

// The counts are checked before saving, so that a loader that dropped or reduced something
// unexpectedly is told apart from a session that lost it.
TEST_P(OpenedFileRoundTrip, SavesAsASessionThatOpensAgain) {
  const LimitCase& row = GetParam();
  const auto source = path("source.wav");
  // Built from iterators, not from a C string, so the zero bytes of the silent audio do not end
  // the text early.
  write_text(source, std::string(row.wav.begin(), row.wav.end()));
  const std::optional<DocumentTab> opened = open(source);
  ASSERT_TRUE(opened.has_value());
  const auto& file = std::get<SoundFile>(opened->history.current_step().document.body);
  ASSERT_TRUE(file.audio);
  EXPECT_EQ(file.markers->size(), row.markers);
  EXPECT_EQ(file.audio->channels.size(), row.channels);
  EXPECT_EQ(file.audio->sample_rate, row.rate);
  expect_saved_and_reopened(*opened);
}

// The first row puts all its points on 100 frames, so many markers share a frame; the expected
// count is still the full one, which means duplicates have to survive loading. Labels become part
// of the test names, where gtest takes only letters, digits and underscores, each name once.
INSTANTIATE_TEST_SUITE_P(
    Limits, OpenedFileRoundTrip,
    ::testing::Values(
        LimitCase{"AsManyCuePointsAsAllowed",
                  silent_wav(1, 8000, 100, cue_chunk(audio::kMaxCuePoints, audio::kMaxCuePoints, 100)),
                  audio::kMaxCuePoints, 1, 8000},
        // The walk gives up, so the WAV markers are gone; the decoder, which
        // trusts the declared count, finds no cue points either.
        LimitCase{"MoreCuePointsThanDeclared",
                  silent_wav(1, 8000, 100, cue_chunk(audio::kMaxCuePoints + 1, 0, 100)), 0, 1, 8000},
        LimitCase{"MostChannelsReducedToTwo", silent_wav(32, 8000, 10), 0, 2, 8000},
        LimitCase{"LowestRate", silent_wav(1, 1000, 10), 0, 1, 1000},
        LimitCase{"HighestRate", silent_wav(2, 768000, 10), 0, 2, 768000}),
    [](const auto& info) { return info.param.label; });

// Relies on `utf8_lossy` giving valid text back unchanged and altering the rest: a lone Latin-1
// \xe9 at the end of "Caf\xe9" is replaced, so the comparison fails. Empty text counts as valid.
bool valid_utf8(std::string_view text) { return base::utf8_lossy(text) == text; }

// Tags and chapter titles that another program wrote in Latin-1: the MP3
// muxer takes chapters from a metadata file, the FLAC one only as comments.
struct LatinOneSource {
  std::string extension;
  // Pasted into the shell command as it stands, so any value with special bytes must be quoted
  // already.
  std::string chapter_options;
};

class LatinOneTexts : public OpenedFileTest, public ::testing::WithParamInterface<LatinOneSource> {};

TEST_P(LatinOneTexts, OpenSaveReopenAndExportAsValidText) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  ORV_REQUIRE_PEER_TOOL("flac");
  ORV_REQUIRE_PEER_TOOL("opusinfo");
  const auto metadata = path("metadata.txt");
  // A hex escape takes in every hex digit that follows it, so the literal has to be split before
  // the last "e": joined, \xdfe would be read as one escape. With a time base of 1/1000 the
  // chapters cover seconds 0 to 1 and 1 to 2, the length of the tone.
  write_text(metadata,
             ";FFMETADATA1\ntitle=Caf\xe9 M\xfc" "ller\nartist=\xc9mile\n"
             "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Ouverture \xe0 l'\xe9t\xe9\n"
             "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Gr\xfc\xdf" "e\n");
  const auto source = path("source." + GetParam().extension);
  // Input 0 is the tone and input 1 the metadata text: `-map 0` takes the sound from the first,
  // `-map_metadata 1` the tags from the second. The chapter options come after both inputs because
  // ffmpeg applies options to the next file named, here the output.
  ASSERT_TRUE(audio::testing::run_quietly(
      "ffmpeg -nostdin -y -hide_banner -f lavfi -i sine=d=2 -i " + audio::testing::shell_quote(metadata.string()) +
      " -map 0 -map_metadata 1 " + GetParam().chapter_options + " " + audio::testing::shell_quote(source.string())));

  const std::optional<DocumentTab> opened = open(source);
  ASSERT_TRUE(opened.has_value());
  const Document& document = opened->history.current_step().document;
  const auto& file = std::get<SoundFile>(document.body);
  ASSERT_TRUE(file.audio);
  // Without this a lost title would pass the loop below, since empty text is valid UTF-8.
  EXPECT_FALSE(tag_text(document.metadata, "title").empty());
  for (const std::string_view key : {"title", "artist"}) {
    EXPECT_TRUE(valid_utf8(tag_text(document.metadata, key))) << key;
  }
  ASSERT_EQ(file.markers->size(), 2u);
  for (const session::Marker& marker : *file.markers) EXPECT_TRUE(valid_utf8(marker.name)) << marker.name;
  expect_saved_and_reopened(*opened);

  audio::ExportMetadata exported;
  exported.title = tag_text(document.metadata, "title");
  exported.artist = tag_text(document.metadata, "artist");
  exported.markers = *file.markers;
  exported.chapters = true;
  // Each check is a command prefix ending in a space, to which the quoted output path is added.
  // `-w` makes flac treat warnings as errors.
  const struct {
    std::string name;
    audio::ExportFormat format;
    std::string check;
  } kExports[] = {{"out.flac", {audio::ExportFormat::Flac{16}}, "flac -t -w "},
                  {"out.opus", {audio::ExportFormat::Opus{96}}, "opusinfo "}};
  for (const auto& target : kExports) {
    const auto out = path(target.name);
    auto written = audio::export_to_file(*file.audio, target.format, exported, {}, out);
    ASSERT_TRUE(written.has_value()) << written.error().message();
    int status = 0;
    // Standard error is folded into the report, so the search for "WARNING" also sees what the
    // tool prints there, even when it exits with 0.
    const std::string report =
        audio::testing::run_command(target.check + audio::testing::shell_quote(out.string()) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
  }
}

// Both rows must yield two markers: FLAC gets its chapters as numbered comments at 0 and 1
// seconds, MP3 takes them from input 1, the metadata text.
INSTANTIATE_TEST_SUITE_P(
    Decoders, LatinOneTexts,
    ::testing::Values(LatinOneSource{"flac", "-metadata CHAPTER001=00:00:00.000 -metadata " +
                                                 audio::testing::shell_quote("CHAPTER001NAME=Ouv\xe9") +
                                                 " -metadata CHAPTER002=00:00:01.000 -metadata " +
                                                 audio::testing::shell_quote("CHAPTER002NAME=Gr\xfc")},
                      LatinOneSource{"mp3", "-map_chapters 1"}),
    [](const auto& info) { return info.param.extension; });

}  // namespace
}  // namespace sound_app::document
