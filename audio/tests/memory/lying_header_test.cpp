// Files whose headers declare far more audio than they hold, decoded in a
// child process under a limit of its address space: the reservation made
// from the declared length must stay within what the file can hold. (The
// limit would also bound the sanitizers' shadow memory, so this runs in the
// release tree.)

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "audio/flac/flac_writer.h"
#include "base/byte_sink.h"
#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

constexpr std::uint64_t kHeldFrames = 1000;
// Room above what the process maps already: plenty for decoding the frames
// the files hold, far too little for the lengths they declare.
constexpr std::uint64_t kSpareAddressBytes = std::uint64_t{384} << 20;

void put_le(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

void put_text(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// An RF64 file of 16-bit PCM whose ds64 chunk declares `declared_frames`
// while its data holds kHeldFrames of silence.
std::vector<std::uint8_t> rf64_file(std::uint64_t declared_frames, unsigned channels) {
  const std::uint64_t frame_bytes = 2 * channels;
  std::vector<std::uint8_t> out;
  put_text(out, "RF64");
  put_le(out, 0xFFFFFFFF, 4);
  put_text(out, "WAVEds64");
  put_le(out, 28, 4);
  put_le(out, 0, 8);
  put_le(out, declared_frames * frame_bytes, 8);
  put_le(out, declared_frames, 8);
  put_le(out, 0, 4);
  put_text(out, "fmt ");
  put_le(out, 16, 4);
  put_le(out, 1, 2);
  put_le(out, channels, 2);
  put_le(out, 48000, 4);
  put_le(out, 48000 * frame_bytes, 4);
  put_le(out, frame_bytes, 2);
  put_le(out, 16, 2);
  put_text(out, "data");
  put_le(out, 0xFFFFFFFF, 4);
  out.resize(out.size() + kHeldFrames * frame_bytes, 0);
  return out;
}

// A FLAC stream of kHeldFrames stereo frames whose STREAMINFO declares
// `declared_frames` in all.
std::vector<std::uint8_t> flac_file(std::uint64_t declared_frames) {
  auto buffer = dsp::AudioBuffer::create({std::vector<float>(kHeldFrames, 0.25f), std::vector<float>(kHeldFrames, -0.5f)},
                                         48000);
  base::MemorySink sink;
  EXPECT_TRUE(buffer && write_flac(sink, *buffer, 16, false, {}, {}));
  // The total is the low 36 bits of the 18 bytes from the STREAMINFO body's 13th on.
  std::vector<std::uint8_t>& bytes = sink.bytes;
  constexpr std::size_t kTotal = 8 + 13;
  bytes[kTotal] = static_cast<std::uint8_t>((bytes[kTotal] & 0xF0) | ((declared_frames >> 32) & 0x0F));
  for (int i = 0; i < 4; ++i) {
    bytes[kTotal + 1 + i] = static_cast<std::uint8_t>(declared_frames >> (24 - 8 * i));
  }
  return bytes;
}

std::uint64_t mapped_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmSize:")) {
      return std::stoull(line.substr(7)) * 1024;
    }
  }
  return 0;
}

struct LyingCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::string extension;
  std::optional<std::string> error;  // the message, or nothing when the held frames decode
};

// Decodes under the address-space limit and ends the process: 0 when the
// result is the expected one, 1 when not.
[[noreturn]] void decode_under_limit(const std::filesystem::path& file, const LyingCase& lying) {
  const rlimit limit{mapped_bytes() + kSpareAddressBytes, mapped_bytes() + kSpareAddressBytes};
  setrlimit(RLIMIT_AS, &limit);
  const auto decoded = decode_audio_file(file, session::AudioLimits{});
  const bool expected = lying.error ? !decoded && decoded.error().message() == *lying.error
                                    : decoded && decoded->samples.frames() == kHeldFrames;
  std::_Exit(expected ? 0 : 1);
}

TEST(LyingHeader, ReservesNoMoreThanTheFileCanHold) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<LyingCase> cases = {
      {"rf64_mono_declares_2^30_frames", rf64_file(std::uint64_t{1} << 30, 1), "wav", std::nullopt},
      {"rf64_stereo_declares_2^29_frames", rf64_file(std::uint64_t{1} << 29, 2), "wav", std::nullopt},
      {"flac_declares_2^29_frames", flac_file(std::uint64_t{1} << 29), "flac", std::nullopt},
      {"rf64_stereo_declares_2^31_frames", rf64_file(std::uint64_t{1} << 31, 2), "wav",
       "over a limit: too much audio to hold in memory"},
  };
  base::testing::TempFolder folder;
  for (const LyingCase& lying : cases) {
    const auto file = folder.write(lying.name + "." + lying.extension, lying.bytes);
    EXPECT_EXIT(decode_under_limit(file, lying), ::testing::ExitedWithCode(0), "") << lying.name;
  }
}

}  // namespace
}  // namespace sound_app::audio
