/*
 * Feeds hand-built WAV bytes, and some files made by ffmpeg, to the audio loader and checks the
 * markers, tags, carried chunks and save format that come out. Small builders nest into one
 * another: records go into lists, lists and cue points are joined, and the result is appended to a
 * silent WAV written to a temporary folder. Information can arrive by two routes, the decoder's
 * own reading and a separate walk over the file's chunks, and several tests pin which of them
 * wins. Other tests drive the limits at which the walk gives up.
 */
#include "audio/loaded_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/lame_library.h"
#include "audio/tests/chunk_builder.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"
#include "texts/language.h"

namespace sound_app::audio {
namespace {

using session::Marker;
using testing::ByteWriter;
using testing::Bytes;
using testing::silent_wav;
using base::testing::TempFolder;

struct Cue {
  std::uint32_t id;
  std::uint32_t sample_offset;
};

// A cue record is six 4-byte fields, 24 bytes, of which only the id and the sample offset vary.
// The declared count can be made to disagree with the records that follow.
Bytes cue_chunk(const std::vector<Cue>& points, std::optional<std::uint32_t> declared = {}) {
  ByteWriter body;
  body.u32(declared.value_or(static_cast<std::uint32_t>(points.size())));
  for (const Cue& point : points) {
    body.u32(point.id).u32(0).id("data").u32(0).u32(0).u32(point.sample_offset);
  }
  return ByteWriter().chunk("cue ", body.take()).take();
}

// The body is the cue id, the text and a closing zero byte, so "first" takes 4 + 5 + 1 = 10 bytes.
Bytes text_record(std::string_view id, std::uint32_t cue, std::string_view text) {
  Bytes body = ByteWriter().u32(cue).text(text).take();
  body.push_back(0);
  return ByteWriter().chunk(id, body).take();
}

// Gives a cue point a length. The "rgn " purpose code and eight zero bytes fill the record up to
// its fixed 20 bytes.
Bytes region_record(std::uint32_t cue, std::uint32_t length) {
  return ByteWriter().chunk("ltxt", ByteWriter().u32(cue).u32(length).id("rgn ").zeros(8).take()).take();
}

Bytes list_chunk(std::string_view type, const std::vector<Bytes>& records) {
  ByteWriter body;
  body.id(type);
  for (const Bytes& record : records) {
    body.raw(record);
  }
  return ByteWriter().chunk("LIST", body.take()).take();
}

// Unlike the text records of a cue list, this one has no cue id before the text.
Bytes info_text(std::string_view id, std::string_view text) {
  Bytes body(text.begin(), text.end());
  body.push_back(0);
  return ByteWriter().chunk(id, body).take();
}

Bytes joined(const std::vector<Bytes>& parts) {
  ByteWriter out;
  for (const Bytes& part : parts) {
    out.raw(part);
  }
  return out.take();
}

// After a failure the caller gets an empty result instead of a crash, so the failed load is
// reported and the test's own checks still run.
LoadedAudio load_ok(const std::filesystem::path& path) {
  auto loaded = load_audio_file(path);
  EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().name());
  return loaded ? std::move(*loaded) : LoadedAudio{};
}

TEST(LoadAudioFileTest, CuePointsBecomeMarkersNamedByTheirLabels) {
  TempFolder folder;
  const Bytes extra = joined({
      cue_chunk({{7, 10}, {8, 5}, {9, 30}, {3, 100}, {4, 99}, {5, 100}, {8, 2}}),
      list_chunk("adtl", {text_record("labl", 8, "first"), text_record("labl", 8, "second"),
                          text_record("labl", 9, ""), text_record("note", 9, " a note "),
                          region_record(9, 50), region_record(4, 5), region_record(7, 20)}),
  });
  const LoadedAudio loaded = load_ok(folder.write("cues.wav", silent_wav(1, 8000, 100, extra)));
  // Markers are sorted by position, and 3 stays before 5 where both lie at 100, the very end,
  // which is still allowed. The first label wins, and both points with id 8 take it. An empty
  // label gives an empty name, while no label gives "Marker" and the id. The region at 99 asks for
  // 5 samples but is cut to 1 at the end of the 100 frames, and spaces around the note are
  // dropped.
  EXPECT_EQ(loaded.markers, (std::vector<Marker>{{"first", 2, 0, ""},
                                                 {"first", 5, 0, ""},
                                                 {"Marker 7", 10, 20, ""},
                                                 {"", 30, 50, "a note"},
                                                 {"Marker 4", 99, 1, ""},
                                                 {"Marker 3", 100, 0, ""},
                                                 {"Marker 5", 100, 0, ""}}));
}

TEST(LoadAudioFileTest, WalksThatGiveUpAddNothing) {
  TempFolder folder;
  std::vector<Cue> limit(kMaxCuePoints);
  for (std::uint32_t i = 0; i < limit.size(); ++i) {
    // Offsets repeat within the 100 frames, so no point is lost for lying past the end.
    limit[i] = {i, i % 100};
  }
  // Exactly the limit is still accepted; the cases after it are one over.
  EXPECT_EQ(load_ok(folder.write("20000.wav", silent_wav(1, 8000, 100, cue_chunk(limit))))
                .markers.size(),
            kMaxCuePoints);
  // Each chunk is within the limit by itself, so the count has to run across chunks.
  const Bytes over = joined({cue_chunk(limit), cue_chunk({{1, 1}})});
  const Bytes info = list_chunk("INFO", {info_text("INAM", "title")});
  // The decoder turns cue points into chapters itself; when the walk gives up
  // only those (named as chapters, at most 999) are left.
  const auto from_chapters_only = [](const LoadedAudio& loaded) {
    return loaded.markers.size() <= 999 &&
           std::ranges::none_of(loaded.markers, [](const Marker& marker) {
             // The points carry no labels, so a name starting with "Marker " would betray one that
             // the walk kept.
             return marker.name.starts_with("Marker ");
           });
  };
  const LoadedAudio too_many =
      load_ok(folder.write("20001.wav", silent_wav(1, 8000, 100, joined({info, over}))));
  EXPECT_TRUE(from_chapters_only(too_many));
  EXPECT_EQ(too_many.tags.title, "title");  // the decoder read the INFO list too

  // So does a chunk that declares no points and holds one more than the limit.
  std::vector<Cue> over_limit = limit;
  over_limit.push_back({1, 1});
  // The declared count is zero, so the limit has to be applied to the records actually present.
  EXPECT_TRUE(from_chapters_only(
      load_ok(folder.write("undeclared.wav", silent_wav(1, 8000, 100, cue_chunk(over_limit, 0))))));

  // One declared count over the limit gives up as well.
  EXPECT_TRUE(from_chapters_only(
      load_ok(folder.write("declared.wav", silent_wav(1, 8000, 100, cue_chunk({{1, 1}}, 20001))))));

  // Chunk headers: fmt, cue and data count, so 99,997 empty chunks make 100,000.
  const auto with_headers = [&](std::size_t total) {
    ByteWriter padding;
    for (std::size_t i = 0; i < total - 3; ++i) {
      padding.chunk("JUNK", {});
    }
    // The cue chunk comes before the padding. When the header limit is reached later on, the
    // marker already read has to be thrown away, not just the rest skipped.
    return joined({cue_chunk({{1, 1}}), padding.take()});
  };
  EXPECT_EQ(load_ok(folder.write("100000.wav", silent_wav(1, 8000, 100, with_headers(100000))))
                .markers.size(),
            1u);
  EXPECT_TRUE(from_chapters_only(
      load_ok(folder.write("100001.wav", silent_wav(1, 8000, 100, with_headers(100001))))));
}

TEST(LoadAudioFileTest, ListSubChunksAreCutAtTheListEnd) {
  TempFolder folder;
  // The note declares 200 bytes but the list ends after 9 of them.
  Bytes list_body = ByteWriter().id("adtl").raw(text_record("labl", 1, "label")).take();
  const Bytes note = ByteWriter().id("note").u32(200).u32(1).text("cut").zeros(2).take();
  // The list's own size is right and only the note's is false. Followed blindly, it would lead
  // past the list; cut at the list's end it still yields "cut", without the zero bytes.
  list_body.insert(list_body.end(), note.begin(), note.end());
  const Bytes extra = joined({cue_chunk({{1, 4}}), ByteWriter().chunk("LIST", list_body).take()});
  const LoadedAudio loaded = load_ok(folder.write("cut.wav", silent_wav(1, 8000, 10, extra)));
  EXPECT_EQ(loaded.markers, (std::vector<Marker>{{"label", 4, 0, "cut"}}));
}

TEST(LoadAudioFileTest, OversizedListsArePassedOver) {
  TempFolder folder;
  // 17 MiB of zeros make the list too large to be read. The cue chunk behind it must still be
  // found, so the walk has to step over the list rather than stop.
  Bytes big = list_chunk("INFO", {info_text("IART", "artist"), Bytes(17 * 1024 * 1024, 0)});
  const LoadedAudio loaded = load_ok(
      folder.write("big-list.wav", silent_wav(1, 8000, 10, joined({big, cue_chunk({{2, 3}})}))));
  EXPECT_EQ(loaded.markers, (std::vector<Marker>{{"Marker 2", 3, 0, ""}}));
}

// An ID3v2.3 tag with a title frame and a front-cover JPEG.
Bytes id3_chunk(std::string_view title, const Bytes& jpeg) {
  // ID3 stores its numbers high byte first, unlike the RIFF chunks around it, so the frames get a
  // writer of their own and are added as raw bytes.
  ByteWriter frames(true);
  // The leading zero is the text encoding byte, meaning Latin-1.
  Bytes title_body = {0};
  title_body.insert(title_body.end(), title.begin(), title.end());
  // A frame's size leaves out its 10-byte header: the name, this size and two bytes of flags.
  frames.id("TIT2").u32(static_cast<std::uint32_t>(title_body.size())).u16(0).raw(title_body);
  Bytes picture = {0};
  const std::string_view mime = "image/jpeg";
  picture.insert(picture.end(), mime.begin(), mime.end());
  // A zero ends the MIME type, 3 marks the front cover, and the last zero is an empty description.
  picture.insert(picture.end(), {0, 3, 0});
  picture.insert(picture.end(), jpeg.begin(), jpeg.end());
  frames.id("APIC").u32(static_cast<std::uint32_t>(picture.size())).u16(0).raw(picture);
  const Bytes body = frames.take();
  const std::uint32_t size = static_cast<std::uint32_t>(body.size());
  // The tag's size is spread over four bytes of 7 bits, so no byte has its top bit set: 200 would
  // be stored as 0, 0, 1, 72. It leaves out these ten header bytes. Frame sizes in this version
  // are plain 32-bit numbers.
  Bytes tag = {'I', 'D', '3', 3, 0, 0,
               static_cast<std::uint8_t>((size >> 21) & 0x7F), static_cast<std::uint8_t>((size >> 14) & 0x7F),
               static_cast<std::uint8_t>((size >> 7) & 0x7F), static_cast<std::uint8_t>(size & 0x7F)};
  tag.insert(tag.end(), body.begin(), body.end());
  return ByteWriter().chunk("id3 ", tag).take();
}

TEST(LoadAudioFileTest, InfoTextsReplaceTheDecodersFieldByField) {
  TempFolder folder;
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
  // Only the first bytes have to look like a JPEG; the rest is filler to make the comparison
  // longer.
  jpeg.resize(64, 0x20);
  const Bytes id3 = id3_chunk("From ID3", jpeg);
  // Without an INFO list the decoder's ID3 title and cover stay.
  const LoadedAudio kept = load_ok(folder.write("id3.wav", silent_wav(1, 8000, 10, id3)));
  EXPECT_EQ(kept.tags.title, "From ID3");
  ASSERT_TRUE(kept.tags.picture.has_value());
  EXPECT_TRUE(std::ranges::equal(kept.tags.picture->view(), jpeg));

  // An INFO list without INAM: its artist is taken and the cover stays.
  const LoadedAudio partial = load_ok(folder.write(
      "partial.wav",
      silent_wav(1, 8000, 10, joined({id3, list_chunk("INFO", {info_text("IART", "Info Artist")})}))));
  EXPECT_EQ(partial.tags.artist, "Info Artist");
  ASSERT_TRUE(partial.tags.picture.has_value());
  EXPECT_TRUE(std::ranges::equal(partial.tags.picture->view(), jpeg));

  const LoadedAudio replaced = load_ok(folder.write(
      "both.wav",
      silent_wav(1, 8000, 10,
                 joined({id3, list_chunk("INFO", {info_text("INAM", "  Info Title "),
                                                  info_text("ICMT", "one"), info_text("ICMT", "two")})}))));
  // The INFO title replaces the ID3 one and loses its surrounding spaces.
  EXPECT_EQ(replaced.tags.title, "Info Title");
  // The last of several comments wins, whereas for cue labels it is the first.
  EXPECT_EQ(replaced.tags.comment, "two");

  const LoadedAudio plain = load_ok(folder.write("plain.wav", silent_wav(1, 8000, 10)));
  EXPECT_EQ(plain.tags, Tags{});
}

TEST(LoadAudioFileTest, CarriesIxmlAndBextWithinTheBudget) {
  TempFolder folder;
  const Bytes ixml = ByteWriter().chunk("iXML", Bytes{'<', 'x', '/', '>', 0}).take();
  const Bytes bext = ByteWriter().chunk("bext", Bytes(10 * 1024 * 1024, 'b')).take();
  const Bytes second_bext = ByteWriter().chunk("bext", Bytes(10 * 1024 * 1024, 'c')).take();
  // The first two chunks fit the budget together, but the second block of 10 MiB would go over it
  // and is left out. The fill bytes 'b' and 'c' tell which of the two was kept.
  const LoadedAudio loaded =
      load_ok(folder.write("carried.wav", silent_wav(1, 8000, 10, joined({ixml, bext, second_bext}))));
  ASSERT_EQ(loaded.carried.size(), 2u);
  // The id is the four letters read low byte first: 'i' is 0x69 and ends up lowest. The contents
  // are kept byte for byte, closing zero included.
  EXPECT_EQ(loaded.carried[0], (CarriedChunk{0x4C4D5869, {'<', 'x', '/', '>', 0}}));
  EXPECT_EQ(loaded.carried[1].id, 0x74786562u);
  EXPECT_EQ(loaded.carried[1].bytes, Bytes(10 * 1024 * 1024, 'b'));

  // A chunk that runs past the end of the file is not carried.
  Bytes cut = silent_wav(1, 8000, 10);
  // Declares 1000 bytes but supplies three.
  const Bytes cut_chunk = ByteWriter().id("iXML").u32(1000).text("abc").take();
  cut.insert(cut.end(), cut_chunk.begin(), cut_chunk.end());
  EXPECT_TRUE(load_ok(folder.write("cut-ixml.wav", cut)).carried.empty());
}

TEST(LoadAudioFileTest, KeepsTwoChannelsAndTheResolutionToSaveIn) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  using F = ExportFormat;
  struct Case {
    const char* name;
    const char* options;
    std::optional<ExportFormat> format;
  };
  // Each channel holds its own constant level, so the samples show which channels were kept and
  // that none were mixed.
  const char* five = "aevalsrc=0.1|0.2|0.3|0.4|0.5:s=8000:d=0.1";
  // The format follows the source's resolution: 64-bit float is saved as 32-bit float, and the
  // Vorbis file has no format to be saved in.
  const std::vector<Case> cases = {
      {"f32.wav", "-c:a pcm_f32le", F{F::Wav{PcmDepth::Float32}}},
      {"f64.wav", "-c:a pcm_f64le", F{F::Wav{PcmDepth::Float32}}},
      {"s16.wav", "-c:a pcm_s16le", F{F::Wav{PcmDepth::Int16}}},
      {"s24.flac", "-c:a flac -sample_fmt s32 -bits_per_raw_sample 24", F{F::Flac{24}}},
      {"five.ogg", "-c:a libvorbis", std::nullopt},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testing::ffmpeg_make(folder / c.name, five, c.options)) << c.name;
    const LoadedAudio loaded = load_ok(folder / c.name);
    EXPECT_EQ(loaded.export_format, c.format) << c.name;
    ASSERT_EQ(loaded.samples.channels.size(), 2u) << c.name;
    EXPECT_TRUE(loaded.reduced) << c.name;
    // Allows for lossy coding, yet is far smaller than the 0.1 between neighbouring channels.
    EXPECT_NEAR(loaded.samples.channels[0][10], 0.1f, 0.02f) << c.name;
    EXPECT_NEAR(loaded.samples.channels[1][10], 0.2f, 0.02f) << c.name;
  }

  ASSERT_TRUE(testing::ffmpeg_make(folder / "mono.mp3", "sine=d=0.2", "-c:a libmp3lame"));
  const LoadedAudio mp3 = load_ok(folder / "mono.mp3");
  EXPECT_FALSE(mp3.reduced);
  // MP3 is offered only where the encoder library is found, so the expected value depends on the
  // machine.
  EXPECT_EQ(mp3.export_format,
            find_lame_library() ? std::optional<ExportFormat>(F{F::Mp3{192}}) : std::nullopt);
}

TEST(LoadAudioFileTest, UntitledChaptersAreNumbered) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  const auto chapters = folder.write(
      "chapters.txt",
      ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\n"
      "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=2000\n");
  const std::filesystem::path file = folder / "chapters.mka";
  ASSERT_TRUE(testing::run_quietly(
      "ffmpeg -nostdin -y -f lavfi -i sine=d=2:r=48000 -i " + testing::shell_quote(chapters.string()) +
      " -map 0 -map_chapters 1 -c:a flac " + testing::shell_quote(file.string())));
  // The second chapter starts at 1500 ms, which is 1.5 × 48000 = sample 72000.
  EXPECT_EQ(load_ok(file).markers,
            (std::vector<Marker>{{"Chapter 1", 0, 0, ""}, {"Chapter 2", 72000, 0, ""}}));

  // The language is state shared by the whole program. The old value is kept and put back before
  // anything is compared, because other expectations rely on the English names. Names are made
  // while loading, so each list keeps the language that was set at the time.
  const std::uint8_t previous = l10n::ui_language.exchange(static_cast<std::uint8_t>(l10n::Language::de));
  const std::vector<Marker> german = load_ok(file).markers;
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::hu));
  const std::vector<Marker> hungarian = load_ok(file).markers;
  l10n::ui_language.store(previous);
  EXPECT_EQ(german, (std::vector<Marker>{{"Kapitel 1", 0, 0, ""}, {"Kapitel 2", 72000, 0, ""}}));
  // Hungarian puts the number first, so the name cannot be built by adding a number to a
  // translated word.
  EXPECT_EQ(hungarian.front().name, "1. fejezet");
}

TEST(LoadAudioFileTest, ChapterMarkersRoundAndFit) {
  const std::vector<ChapterMark> chapters = {{0.5 / 48000, "half"}, {1e30, ""}, {2.0, "two"}};
  std::vector<Marker> markers = chapter_markers(chapters, 48000);
  // Half a sample rounds up to 1. A time too large for 64 bits stops at the highest value instead
  // of wrapping. The unnamed chapter is numbered by its place in the list, hence 2.
  EXPECT_EQ(markers, (std::vector<Marker>{{"half", 1, 0, ""},
                                          {"Chapter 2", 18446744073709551615u, 0, ""},
                                          {"two", 96000, 0, ""}}));
  markers.push_back({"long", 90000, 10000, ""});
  // With 96000 frames, the marker at the highest value is dropped and the one exactly at the end
  // stays. The long one would reach 100,000 and is cut to 6000. The order is left as it was.
  fit_markers(markers, 96000);
  EXPECT_EQ(markers, (std::vector<Marker>{{"half", 1, 0, ""}, {"two", 96000, 0, ""},
                                          {"long", 90000, 6000, ""}}));
}

TEST(LoadAudioFileTest, FailuresBecomeOpenErrors) {
  TempFolder folder;
  EXPECT_EQ(load_audio_file(folder.write("forty.wav", silent_wav(40, 8000, 10))).error(),
            OpenError::too_large());
  EXPECT_EQ(load_audio_file(folder.write("junk.wav", std::string(100, 'j'))).error(),
            OpenError::unsupported());
  // Compares only the kind, unlike the checks around it, which compare whole errors.
  EXPECT_EQ(load_audio_file(folder / "missing.wav").error().kind, OpenError::Kind::Unreadable);
  Bytes zero_bits = testing::wav_file(
      ByteWriter().chunk("fmt ", testing::wav_format_body(1, 8000, 0)).chunk("data", Bytes(4)).take());
  // A format of zero bits per sample gives no sample size to work with, so the file counts as
  // damaged rather than unsupported.
  EXPECT_EQ(load_audio_file(folder.write("zero.wav", zero_bits)).error(), OpenError::damaged());
}

TEST(FloatingPointCodecTest, NamesThatMeanFloat) {
  for (const char* codec : {"pcm_f32le", "pcm_f64le", "pcm_f24le", "pcm_f16le", "pcm_f32be",
                            "mp3float"}) {
    EXPECT_TRUE(is_floating_point_codec(codec)) << codec;
  }
  // Neither the 32 in "pcm_s32le" nor the first letter of "flac" may count as a sign of floating
  // point.
  for (const char* codec : {"pcm_s16le", "pcm_s32le", "flac", "alac", "aac"}) {
    EXPECT_FALSE(is_floating_point_codec(codec)) << codec;
  }
}

}  // namespace
}  // namespace sound_app::audio
