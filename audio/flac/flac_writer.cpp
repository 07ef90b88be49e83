#include "audio/flac/flac_writer.h"

#include <openssl/evp.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/export/emit.h"
#include "audio/export/sample_quantiser.h"
#include "audio/flac/flac_frame.h"
#include "audio/flac/flac_metadata.h"

namespace sound_app::audio {

namespace {

constexpr std::uint32_t kMaxSampleRate = 1'048'575;  // 20 bits
constexpr std::size_t kMaxBlockBody = 16'777'215;    // 24 bits
constexpr std::uint8_t kLastBlock = 0x80;

using Md5Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

using Quantised = std::vector<std::vector<std::int32_t>>;

std::size_t block_count_of(std::size_t frames) {
  return (frames + flac::kBlockSize - 1) / flac::kBlockSize;
}

// Quantises frame by frame and within a frame channel by channel, so that the
// dither runs as in the PCM writers. Without dither the blocks are
// independent and are quantised in parallel.
Quantised quantise(const dsp::AudioBuffer& buffer, unsigned bits, bool dither) {
  const std::size_t frames = buffer.frames();
  const std::size_t channel_count = buffer.channels.size();
  Quantised channels(channel_count, std::vector<std::int32_t>(frames));
  const SampleQuantiser quantiser(bits);
  const auto quantise_frames = [&](std::size_t start, std::size_t end, DitherState& state) {
    for (std::size_t i = start; i < end; ++i) {
      for (std::size_t c = 0; c < channel_count; ++c) {
        channels[c][i] = quantiser(buffer.channels[c][i], state);
      }
    }
  };
  if (dither) {
    DitherState state{.enabled = true};
    quantise_frames(0, frames, state);
    return channels;
  }
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, block_count_of(frames)), [&](const auto& range) {
    DitherState no_dither;
    quantise_frames(range.begin() * flac::kBlockSize,
                    std::min<std::size_t>(frames, range.end() * flac::kBlockSize), no_dither);
  });
  return channels;
}

// The MD5 of the samples interleaved in frame order, each in its low bits / 8
// bytes, little-endian; fed once per block.
std::array<std::uint8_t, 16> samples_md5(const Quantised& channels, unsigned bits) {
  const std::size_t frames = channels.front().size();
  const unsigned bytes_per_sample = bits / 8;
  Md5Context md5(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr);
  std::vector<std::uint8_t> block_bytes(flac::kBlockSize * channels.size() * bytes_per_sample);
  for (std::size_t start = 0; start < frames; start += flac::kBlockSize) {
    const std::size_t end = std::min<std::size_t>(frames, start + flac::kBlockSize);
    std::uint8_t* next = block_bytes.data();
    for (std::size_t i = start; i < end; ++i) {
      for (const auto& channel : channels) {
        const auto value = static_cast<std::uint32_t>(channel[i]);
        *next++ = static_cast<std::uint8_t>(value);
        *next++ = static_cast<std::uint8_t>(value >> 8);
        if (bytes_per_sample == 3) {
          *next++ = static_cast<std::uint8_t>(value >> 16);
        }
      }
    }
    EVP_DigestUpdate(md5.get(), block_bytes.data(), static_cast<std::size_t>(next - block_bytes.data()));
  }
  std::array<std::uint8_t, 16> digest{};
  unsigned length = 0;
  EVP_DigestFinal_ex(md5.get(), digest.data(), &length);
  return digest;
}

std::vector<std::vector<std::uint8_t>> encode_frames(const Quantised& quantised, unsigned bits) {
  const std::size_t frames = quantised.front().size();
  std::vector<std::vector<std::uint8_t>> encoded(block_count_of(frames));
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, encoded.size()), [&](const auto& range) {
    std::vector<std::span<const std::int32_t>> channels(quantised.size());
    for (std::size_t block = range.begin(); block != range.end(); ++block) {
      const std::size_t start = block * flac::kBlockSize;
      const std::size_t length = std::min<std::size_t>(flac::kBlockSize, frames - start);
      for (std::size_t c = 0; c < channels.size(); ++c) {
        channels[c] = std::span<const std::int32_t>(quantised[c]).subspan(start, length);
      }
      encoded[block] = flac::encode_frame({channels, bits, block});
    }
  });
  return encoded;
}

void put_bits(std::vector<std::uint8_t>& out, std::uint64_t& accumulator, unsigned& pending,
              std::uint64_t value, unsigned count) {
  for (unsigned i = count; i-- > 0;) {
    accumulator = (accumulator << 1) | ((value >> i) & 1);
    if (++pending == 8) {
      out.push_back(static_cast<std::uint8_t>(accumulator));
      pending = 0;
    }
  }
}

std::vector<std::uint8_t> stream_info(const dsp::AudioBuffer& buffer, unsigned bits,
                                      const std::vector<std::vector<std::uint8_t>>& frames,
                                      const std::array<std::uint8_t, 16>& md5) {
  std::uint64_t min_frame = 0;
  std::uint64_t max_frame = 0;
  if (!frames.empty()) {
    const auto [smallest, largest] = std::minmax_element(
        frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    min_frame = std::min<std::uint64_t>(smallest->size(), kMaxBlockBody);
    max_frame = std::min<std::uint64_t>(largest->size(), kMaxBlockBody);
  }
  std::vector<std::uint8_t> body;
  std::uint64_t accumulator = 0;
  unsigned pending = 0;
  const auto put = [&](std::uint64_t value, unsigned count) {
    put_bits(body, accumulator, pending, value, count);
  };
  put(flac::kBlockSize, 16);
  put(flac::kBlockSize, 16);
  put(min_frame, 24);
  put(max_frame, 24);
  put(buffer.sample_rate, 20);
  put(buffer.channels.size() - 1, 3);
  put(bits - 1, 5);
  put(buffer.frames(), 36);
  body.insert(body.end(), md5.begin(), md5.end());
  return body;
}

struct MetadataBlock {
  std::uint8_t type;
  std::vector<std::uint8_t> body;
};

std::vector<std::uint8_t> stream_head(std::vector<MetadataBlock> blocks) {
  std::erase_if(blocks, [](const MetadataBlock& block) { return block.body.size() > kMaxBlockBody; });
  std::vector<std::uint8_t> head{'f', 'L', 'a', 'C'};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto& block = blocks[i];
    const std::size_t size = block.body.size();
    head.push_back(static_cast<std::uint8_t>(block.type | (i + 1 == blocks.size() ? kLastBlock : 0)));
    head.push_back(static_cast<std::uint8_t>(size >> 16));
    head.push_back(static_cast<std::uint8_t>(size >> 8));
    head.push_back(static_cast<std::uint8_t>(size));
    head.insert(head.end(), block.body.begin(), block.body.end());
  }
  return head;
}

}  // namespace

std::expected<void, base::AudioError> write_flac(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                 std::uint16_t bits, bool dither,
                                                 const ExportMetadata& metadata,
                                                 std::span<const Chapter> chapters) {
  if (bits != 16 && bits != 24) {
    return std::unexpected(base::AudioError::invalid_request("FLAC is written at 16 or 24 bits"));
  }
  if (buffer.channels.empty() || buffer.channels.size() > 8) {
    return std::unexpected(base::AudioError::invalid_request("FLAC holds 1 to 8 channels"));
  }
  if (buffer.sample_rate < 1 || buffer.sample_rate > kMaxSampleRate) {
    return std::unexpected(base::AudioError::invalid_request("sample rate FLAC cannot hold"));
  }

  const Quantised quantised = quantise(buffer, bits, dither);
  // The pool encodes the frames while this thread digests the samples.
  std::vector<std::vector<std::uint8_t>> frames;
  tbb::task_group encoding;
  encoding.run([&] { frames = encode_frames(quantised, bits); });
  const auto md5 = samples_md5(quantised, bits);
  encoding.wait();

  std::vector<MetadataBlock> blocks;
  blocks.push_back({0, stream_info(buffer, bits, frames, md5)});
  std::vector<std::string> comments = tag_comments(metadata);
  for (std::string& comment : chapter_comments(std::nullopt, chapters)) {
    comments.push_back(std::move(comment));
  }
  if (!comments.empty()) {
    blocks.push_back({4, vorbis_comment_body(comments)});
  }
  if (metadata.picture) {
    blocks.push_back({6, flac_picture_block(*metadata.picture)});
  }

  if (auto written = emit(sink, stream_head(std::move(blocks))); !written) {
    return written;
  }
  for (const auto& frame : frames) {
    if (auto written = emit(sink, frame); !written) {
      return written;
    }
  }
  return {};
}

}  // namespace sound_app::audio
