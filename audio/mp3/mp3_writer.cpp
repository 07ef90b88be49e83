/*
 * Encodes an audio buffer to MP3 through LAME and writes the result to a byte sink. export_mp3
 * finds the library, export_mp3_with opens it and write_mp3 encodes with the bound functions. The
 * whole stream is collected in memory, because LAME can complete its tag frame only after the
 * flush and that frame belongs at the very start. The sink therefore receives nothing until
 * encoding has succeeded, and then the ID3 tag followed by the audio.
 */
#include "audio/mp3/mp3_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "audio/export/emit.h"
#include "audio/export/encoder_input.h"
#include "audio/lame_library.h"
#include "audio/mp3/id3_tag.h"

namespace sound_app::audio {

namespace {

constexpr std::array<std::uint32_t, 9> kLameRates{8000,  11025, 12000, 16000, 22050,
                                                   24000, 32000, 44100, 48000};
constexpr std::size_t kBlockFrames = 8192;
// This is the worst-case output LAME documents for one block, so it must grow with kBlockFrames.
constexpr int kWorkBufferSize = 17440;  // 1.25 × 8192 + 7200
constexpr std::size_t kLameTagSize = 2880;
constexpr int kQuality = 2;
constexpr int kModeJointStereo = 1;
constexpr int kModeMono = 3;

// The buffer's rate when LAME takes it, else 44100 Hz for a whole multiple
// of 44100 and 48000 Hz for any other.
std::uint32_t lame_rate(std::uint32_t rate) {
  if (std::find(kLameRates.begin(), kLameRates.end(), rate) != kLameRates.end()) {
    return rate;
  }
  // 88200 Hz becomes 44100 and 96000 Hz becomes 48000.
  return rate % 44100 == 0 ? 44100 : 48000;
}

base::AudioError lame_error(int code) {
  return base::AudioError::encoder(fmt::format("LAME error {}", code));
}

}  // namespace

std::expected<void, base::AudioError> write_mp3(const LameFunctions& lame, base::ByteSink& sink,
                                                const dsp::AudioBuffer& buffer, std::uint32_t kbps,
                                                const ExportMetadata& metadata,
                                                std::span<const Chapter> chapters, const WriteProgress& progress) {
  if (buffer.channels.empty()) {
    return std::unexpected(base::AudioError::invalid_request("no channels to write"));
  }
  auto input = EncoderInput::prepare(buffer, lame_rate(buffer.sample_rate));
  if (!input) {
    return std::unexpected(std::move(input).error());
  }
  const dsp::AudioBuffer& audio = input->audio();
  const bool mono = audio.channels.size() == 1;
  const std::vector<float>& left = audio.channels[0];
  // Mono passes the same samples for both sides; channels after the second are not encoded.
  const std::vector<float>& right = mono ? left : audio.channels[1];

  LameFunctions::Handle handle = lame.init();
  if (handle == nullptr) {
    return std::unexpected(base::AudioError::encoder("LAME could not start"));
  }
  const auto closer = [&lame](LameFunctions::Handle h) { lame.close(h); };
  // Closes the encoder on every return below. The closer calls through lame, so the library has to
  // stay open until this function ends.
  const std::unique_ptr<void, decltype(closer)> encoder(handle, closer);

  lame.set_num_channels(handle, mono ? 1 : 2);
  lame.set_in_samplerate(handle, static_cast<int>(audio.sample_rate));
  // A request for 500 kbit/s is held to 320, and one for 8 is raised to 32.
  lame.set_brate(handle, static_cast<int>(std::clamp<std::uint32_t>(kbps, 32, 320)));
  lame.set_quality(handle, kQuality);
  lame.set_mode(handle, mono ? kModeMono : kModeJointStereo);
  // LAME applies the settings here, so they all have to be made before this call.
  if (lame.init_params(handle) < 0) {
    return std::unexpected(base::AudioError::encoder("LAME refused the settings"));
  }

  const std::size_t frames = left.size();
  std::vector<std::uint8_t> output;
  output.reserve(frames / 4 + 8192);
  std::vector<unsigned char> work(kWorkBufferSize);
  // 20000 frames go in as blocks of 8192, 8192 and 3616. A block may yield zero bytes, since LAME
  // holds samples back until it can finish a frame.
  for (std::size_t position = 0; position < frames; position += kBlockFrames) {
    const std::size_t length = std::min(kBlockFrames, frames - position);
    const int bytes = lame.encode_buffer_ieee_float(handle, left.data() + position,
                                                    right.data() + position, static_cast<int>(length),
                                                    work.data(), kWorkBufferSize);
    if (bytes < 0) {
      return std::unexpected(lame_error(bytes));
    }
    output.insert(output.end(), work.begin(), work.begin() + bytes);
    report_frames(progress, position + length, frames);
  }
  // Brings out what LAME still holds; the tag frame is complete only after this.
  const int flushed = lame.encode_flush(handle, work.data(), kWorkBufferSize);
  if (flushed < 0) {
    return std::unexpected(lame_error(flushed));
  }
  output.insert(output.end(), work.begin(), work.begin() + flushed);

  if (lame.get_lametag_frame != nullptr) {
    std::vector<unsigned char> tag_frame(kLameTagSize, 0);
    const std::size_t n = lame.get_lametag_frame(handle, tag_frame.data(), tag_frame.size());
    // LAME returns the size it needs when the buffer is too small, and zero when there is no
    // frame, so only a count that fits both buffers is copied. Otherwise the stream keeps its
    // first bytes as encoded.
    if (n >= 1 && n <= kLameTagSize && n <= output.size()) {
      std::copy_n(tag_frame.begin(), n, output.begin());
    }
  }

  const auto tag = id3_tag(metadata, chapters);
  if (!tag.empty()) {
    if (auto written = emit(sink, tag); !written) {
      return written;
    }
  }
  return emit(sink, output);
}

std::expected<void, base::AudioError> export_mp3_with(const std::filesystem::path& library,
                                                      base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                      std::uint32_t kbps,
                                                      const ExportMetadata& metadata,
                                                      std::span<const Chapter> chapters,
                                                      const WriteProgress& progress) {
  // This object closes the library as the function returns, after write_mp3 has closed its
  // encoder.
  auto lame = LameLibrary::open(library);
  if (!lame) {
    return std::unexpected(std::move(lame).error());
  }
  return write_mp3(lame->functions(), sink, buffer, kbps, metadata, chapters, progress);
}

std::expected<void, base::AudioError> export_mp3(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                 std::uint32_t kbps, const ExportMetadata& metadata,
                                                 std::span<const Chapter> chapters, const WriteProgress& progress) {
  const auto library = find_lame_library();
  if (!library) {
    return std::unexpected(base::AudioError::codec_unavailable(
        "MP3 export needs the LAME library (libmp3lame), which was not found"));
  }
  return export_mp3_with(*library, sink, buffer, kbps, metadata, chapters, progress);
}

}  // namespace sound_app::audio
