/*
 * Encodes buffers to Ogg Opus in memory, then takes the result apart again with libogg to check
 * pages, granules, packets and header fields. The usual path is tone() to encode() to walk(), with
 * small readers for the header values that the expectations depend on. Further tests hand the file
 * to outside tools, and check error texts and a sink that refuses to write.
 */
#include "audio/opus/opus_writer.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <opus/opus.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/tests/export_test_support.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using testing::make_buffer;

struct OggPage {
  std::uint32_t serial;
  std::int64_t granule;
  bool begins_stream;
  bool continues_packet;
  bool ends_stream;
  int lacing_values;
};

// Packets are kept apart from pages because one page can carry many packets and one packet can
// span several pages. Index 0 is OpusHead, index 1 is OpusTags, and audio starts at index 2.
struct OggWalk {
  std::vector<OggPage> pages;
  std::vector<std::vector<std::uint8_t>> packets;
  bool damaged = false;
};

// Reads the pages and packets back with libogg, which checks every CRC.
OggWalk walk(const std::vector<std::uint8_t>& bytes) {
  OggWalk result;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  // The whole file goes in at once: libogg hands out a buffer of the requested size, and
  // ogg_sync_wrote then tells it how many bytes were really filled in.
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  ogg_stream_state stream;
  bool stream_ready = false;
  ogg_page page;
  while (true) {
    const int status = ogg_sync_pageout(&sync, &page);
    // Zero means that no complete page is left, and since no more input follows, the walk is over.
    // A negative status means bytes had to be skipped to find a page, which is recorded while
    // reading goes on.
    if (status == 0) break;
    if (status < 0) {
      result.damaged = true;
      continue;
    }
    // Byte 26 of an Ogg page header is the number of lacing values in its segment table.
    result.pages.push_back({static_cast<std::uint32_t>(ogg_page_serialno(&page)),
                            ogg_page_granulepos(&page), ogg_page_bos(&page) != 0,
                            ogg_page_continued(&page) != 0, ogg_page_eos(&page) != 0,
                            page.header[26]});
    // The stream state needs a serial number, which is known only once the first page has been
    // read. The later clean-up depends on the same flag, because a stream that was never
    // initialised must not be cleared.
    if (!stream_ready) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      stream_ready = true;
    }
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    // A packet that continues on the next page is not returned yet; libogg holds its first part
    // until that page is added. The bytes are copied out because libogg owns the memory behind
    // packet.packet.
    while (ogg_stream_packetout(&stream, &packet) == 1) {
      result.packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
  }
  if (stream_ready) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return result;
}

std::vector<std::uint8_t> encode(const dsp::AudioBuffer& buffer, const ExportMetadata& metadata = {},
                                 std::span<const Chapter> chapters = {}, std::uint32_t kbps = 96) {
  base::MemorySink sink;
  auto written = write_opus_ogg(sink, buffer, kbps, metadata, chapters);
  EXPECT_TRUE(written) << (written ? "" : written.error().message());
  return sink.bytes;
}

std::uint32_t pre_skip_of(const OggWalk& ogg) {
  // The pre-skip is a 16-bit little-endian field at bytes 10 and 11 of OpusHead.
  return ogg.packets.at(0)[10] | ogg.packets.at(0)[11] << 8;
}

std::uint32_t input_rate_of(const OggWalk& ogg) {
  const auto& head = ogg.packets.at(0);
  // The top byte is cast to unsigned before the shift, since a byte of 128 or more shifted by 24
  // does not fit a signed int.
  return head[12] | head[13] << 8 | head[14] << 16 | static_cast<std::uint32_t>(head[15]) << 24;
}

dsp::AudioBuffer tone(std::size_t frames, std::uint32_t rate = 48000, std::size_t channels = 2) {
  return make_buffer(dsp::ChannelList(channels, testing::stepped_sine(frames, 0.01, 0.5, 16)), rate);
}

TEST(OpusWriter, PagesAndGranulesFollowTheStreamRules) {
  const std::size_t frames = 48000;
  const auto ogg = walk(encode(tone(frames)));
  ASSERT_FALSE(ogg.damaged);
  ASSERT_GE(ogg.pages.size(), 3u);
  for (const auto& page : ogg.pages) {
    EXPECT_EQ(page.serial, 0x61756469u);
  }
  // OpusHead alone on the first page, OpusTags on the second.
  EXPECT_TRUE(ogg.pages[0].begins_stream);
  // OpusHead has 19 bytes, fewer than 255, so it takes a single lacing value. Any second packet on
  // the page would add another.
  EXPECT_EQ(ogg.pages[0].lacing_values, 1);
  EXPECT_EQ(ogg.pages[0].granule, 0);
  EXPECT_EQ(std::string(ogg.packets[0].begin(), ogg.packets[0].begin() + 8), "OpusHead");
  EXPECT_EQ(ogg.packets[0].size(), 19u);
  EXPECT_EQ(ogg.packets[0][9], 2);  // channels
  EXPECT_EQ(std::string(ogg.packets[1].begin(), ogg.packets[1].begin() + 8), "OpusTags");
  EXPECT_EQ(ogg.pages[1].granule, 0);

  const std::uint32_t pre_skip = pre_skip_of(ogg);
  const std::size_t audio_packets = ogg.packets.size() - 2;
  // Rounds up to whole packets of 960 frames. With a pre-skip of 312, 48312 frames give (48312 +
  // 959) / 960 = 51 packets, the last one partly filled.
  EXPECT_EQ(audio_packets, (frames + pre_skip + 959) / 960);
  // A page's granule is that of its last packet: packets before the last step by 960.
  std::int64_t previous = 0;
  // Starts behind the two header pages and leaves out the last page, whose granule need not be a
  // multiple of 960.
  for (std::size_t i = 2; i + 1 < ogg.pages.size(); ++i) {
    EXPECT_EQ(ogg.pages[i].granule % 960, 0);
    EXPECT_GT(ogg.pages[i].granule, previous);
    previous = ogg.pages[i].granule;
  }
  // The final granule states the true length including pre-skip, not the padded one, so a player
  // can cut the filler off the last packet.
  EXPECT_EQ(ogg.pages.back().granule, static_cast<std::int64_t>(frames + pre_skip));
  EXPECT_TRUE(ogg.pages.back().ends_stream);
  for (std::size_t i = 2; i + 1 < ogg.pages.size(); ++i) {
    // 255 is the most that a page's segment table can hold, so an audio page before the last must
    // be full.
    EXPECT_EQ(ogg.pages[i].lacing_values, 255) << "page " << i;
  }
}

TEST(OpusWriter, PacketCountFollowsFramesPlusPreSkip) {
  const auto probe = walk(encode(tone(0)));
  // The pre-skip is read from a real file rather than written down, so the test holds for whatever
  // value the encoder reports.
  const std::uint32_t pre_skip = pre_skip_of(probe);
  // An empty buffer: OpusHead, OpusTags and one packet at granule P.
  ASSERT_EQ(probe.packets.size(), 3u);
  EXPECT_EQ(probe.pages.back().granule, static_cast<std::int64_t>(pre_skip));
  for (const std::size_t k : {1, 3, 10}) {
    // The largest input that still fits into k packets. With a pre-skip of 312 and k = 1 that is
    // 648 frames, and frame 649 needs a second packet. The subtraction is unsigned and relies on a
    // pre-skip of at most 960.
    const std::size_t exact = 960 * k - pre_skip;
    EXPECT_EQ(walk(encode(tone(exact))).packets.size() - 2, k);
    EXPECT_EQ(walk(encode(tone(exact + 1))).packets.size() - 2, k + 1);
  }
}

TEST(OpusWriter, HeadKeepsTheSourceRate) {
  const auto ogg = walk(encode(tone(44100, 44100, 1)));
  EXPECT_EQ(input_rate_of(ogg), 44100u);
  EXPECT_EQ(ogg.packets[0][9], 1);
  // Six input channels must come out as stereo.
  const auto wide = walk(encode(tone(4800, 48000, 6)));
  EXPECT_EQ(wide.packets[0][9], 2);
}

TEST(OpusWriter, ClampsTheBitRate) {
  EXPECT_EQ(opus_bits_per_second(2), 6000);
  EXPECT_EQ(opus_bits_per_second(96), 96000);
  EXPECT_EQ(opus_bits_per_second(600), 510000);
}

TEST(OpusWriter, TagsPictureAndChaptersInTheCommentHeader) {
  ExportMetadata metadata;
  metadata.title = "T";
  metadata.album = "A";
  std::vector<std::uint8_t> image{0xFF, 0xD8, 0xFF};
  image.resize(100000, 0x55);  // spreads OpusTags over several pages
  metadata.picture = Picture::from_bytes(image);
  const std::vector<Chapter> chapters{{"Intro", 0, 500}};
  const auto ogg = walk(encode(tone(9600), metadata, chapters));
  ASSERT_FALSE(ogg.damaged);
  const auto& tags = ogg.packets[1];
  const std::string text(tags.begin(), tags.end());
  // The length is passed explicitly because the literal contains NUL bytes. The 14 bytes are a
  // 32-bit little-endian length of 10 and the ten characters of the vendor string, so the comment
  // count follows at 8 + 4 + 10 = 22.
  EXPECT_EQ(text.substr(8, 14), std::string("\x0a\0\0\0audio-core", 14));
  EXPECT_EQ(tags[22], 5);  // TITLE, ALBUM, picture, chapter start, chapter name
  const auto title = text.find("TITLE=T");
  const auto album = text.find("ALBUM=A");
  const auto picture = text.find("METADATA_BLOCK_PICTURE=");
  const auto chapter = text.find("CHAPTER001=00:00:00.000");
  EXPECT_LT(title, album);
  EXPECT_LT(album, picture);
  EXPECT_LT(picture, chapter);
  EXPECT_NE(text.find("CHAPTER001NAME=Intro"), std::string::npos);
  // A page carries at most 255 * 255 = 65025 bytes, and Base64 turns the 100000 image bytes into
  // over 133000, so OpusTags needs at least three pages. Page 2 lies in its middle: no packet ends
  // there, which Ogg marks with granule -1.
  EXPECT_TRUE(ogg.pages[2].continues_packet);
  EXPECT_EQ(ogg.pages[2].granule, -1);
}

TEST(OpusWriter, PeersAcceptTheFile) {
  ORV_REQUIRE_PEER_TOOL("opusinfo");
  ORV_REQUIRE_PEER_TOOL("ffprobe");
  base::testing::TempFolder folder;
  const std::size_t frames = 44100 * 2;
  ExportMetadata metadata;
  metadata.artist = "Ada";
  const auto path = folder.write("talk.opus", encode(tone(frames, 44100), metadata));
  int status = 0;
  // The error stream is merged in so that warnings printed there are seen by the search below.
  const std::string info = testing::run_command("opusinfo " + testing::shell_quote(path.string()) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << info;
  EXPECT_EQ(info.find("WARNING"), std::string::npos) << info;
  EXPECT_NE(info.find("Original sample rate: 44100 Hz"), std::string::npos) << info;
  const auto decoded = testing::ffmpeg_decode_f32(path);
  // ffmpeg decodes at 48 kHz and drops the pre-skip: the 48 kHz frame count.
  EXPECT_EQ(decoded.size() / 2, 96000u);
  const std::string tags = testing::run_command(
      "ffprobe -v error -show_entries stream_tags=ARTIST -of default=noprint_wrappers=1 " +
      testing::shell_quote(path.string()));
  EXPECT_EQ(tags, "TAG:ARTIST=Ada\n");
}

TEST(OpusWriter, NamesTheFailedCall) {
  EXPECT_EQ(opus_call_error("opus_encode_float", OPUS_BUFFER_TOO_SMALL),
            base::AudioError::encoder("opus_encode_float: buffer too small"));
  EXPECT_EQ(opus_call_error("opus_encoder_create", -7).message(),
            "encoder: opus_encoder_create: memory allocation failed");
  // A code that libopus does not know gets its generic text. -8 is just past the last defined
  // code, -7, so it yields the same text to compare with.
  EXPECT_EQ(opus_call_error("opus_encoder_create", -1234).message(),
            std::string("encoder: opus_encoder_create: ") + opus_strerror(-8));
}

TEST(OpusWriter, ReportsASinkFailure) {
  class FailingSink final : public base::ByteSink {
   public:
    std::expected<void, base::IoError> write(std::span<const std::uint8_t>) override {
      return std::unexpected(base::IoError::from_errno(ENOSPC));
    }
    std::uint64_t position() const override { return 0; }
  } sink;
  auto written = write_opus_ogg(sink, tone(100), 96, {}, {});
  ASSERT_FALSE(written);
  // The sink's IoError must arrive as the Io kind, so that a full disk is not reported as an
  // encoder failure.
  EXPECT_EQ(written.error().kind(), base::AudioError::Kind::Io);
}

}  // namespace
}  // namespace sound_app::audio
