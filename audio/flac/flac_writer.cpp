#include "audio/flac/flac_writer.h"

#include <openssl/evp.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/export/emit.h"
#include "audio/export/sample_quantiser.h"
#include "audio/flac/flac_frame.h"
#include "audio/flac/flac_metadata.h"
#include "base/wide_vectors.h"

namespace sound_app::audio {

namespace {

constexpr std::uint32_t kMaxSampleRate = 1'048'575;  // 20 bits
constexpr std::size_t kMaxBlockBody = 16'777'215;    // 24 bits
constexpr std::uint8_t kLastBlock = 0x80;

using Md5Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Frames are encoded a run of blocks at a time: each run is one task of the
// pool, with one byte list for all its frames.
constexpr std::size_t kRunBlocks = 16;
constexpr std::size_t kRunFrames = kRunBlocks * flac::kBlockSize;

// One run of blocks on its way through the encoder; its lists are reused by
// the runs that come after it.
struct Run {
  std::size_t start = 0;   // first frame
  std::size_t frames = 0;  // frames in the run
  std::vector<std::vector<std::int32_t>> samples;  // quantised, per channel
  std::vector<std::uint8_t> md5_bytes;             // the samples as the digest reads them
  std::vector<std::uint8_t> encoded;               // the run's FLAC frames, back to back
  std::size_t smallest_frame = std::numeric_limits<std::size_t>::max();
  std::size_t largest_frame = 0;
};

// The encoded runs, in order, and what STREAMINFO says of them.
struct EncodedFrames {
  std::vector<std::vector<std::uint8_t>> runs;
  std::size_t smallest_frame = 0;
  std::size_t largest_frame = 0;
  std::array<std::uint8_t, 16> md5{};
};

// Quantises frame by frame and within a frame channel by channel, so that the
// dither runs on from run to run as in the PCM writers.
void quantise_dithered(const dsp::AudioBuffer& buffer, const SampleQuantiser& quantiser,
                       DitherState& state, Run& run) {
  for (std::size_t i = 0; i < run.frames; ++i) {
    for (std::size_t c = 0; c < buffer.channels.size(); ++c) {
      run.samples[c][i] = quantiser(buffer.channels[c][run.start + i], state);
    }
  }
}

// The samples interleaved in frame order, each in its low kBytes bytes,
// little-endian.
template <unsigned kBytes>
void interleave_md5_bytes(Run& run) {
  const std::size_t frame_bytes = run.samples.size() * kBytes;
  run.md5_bytes.resize(run.frames * frame_bytes);
  for (std::size_t c = 0; c < run.samples.size(); ++c) {
    const std::int32_t* samples = run.samples[c].data();
    std::uint8_t* next = run.md5_bytes.data() + c * kBytes;
    for (std::size_t i = 0; i < run.frames; ++i, next += frame_bytes) {
      const auto value = static_cast<std::uint32_t>(samples[i]);
      for (unsigned byte = 0; byte < kBytes; ++byte) {
        next[byte] = static_cast<std::uint8_t>(value >> (8 * byte));
      }
    }
  }
}

// Compiled for wide vectors too, with the loops it holds.
ORV_WIDE_VECTOR_CLONES
void md5_bytes_of(Run& run, unsigned bits) {
  if (bits == 24) {
    interleave_md5_bytes<3>(run);
  } else {
    interleave_md5_bytes<2>(run);
  }
}

// The run's samples without dither, compiled for wide vectors too.
ORV_WIDE_VECTOR_CLONES
void quantise_undithered(const dsp::AudioBuffer& buffer, const SampleQuantiser& quantiser, Run& run) {
  for (std::size_t c = 0; c < buffer.channels.size(); ++c) {
    quantiser.quantise_undithered(std::span(buffer.channels[c]).subspan(run.start, run.frames), run.samples[c]);
  }
}

void encode_run(Run& run, unsigned bits) {
  thread_local flac::FrameScratch scratch;
  // Room for every frame verbatim, so the list never moves.
  run.encoded.reserve(run.frames * run.samples.size() * (bits + 1) / 8 + 64 * kRunBlocks);
  std::array<std::span<const std::int32_t>, 8> channels{};
  for (std::size_t offset = 0; offset < run.frames; offset += flac::kBlockSize) {
    const std::size_t length = std::min<std::size_t>(flac::kBlockSize, run.frames - offset);
    for (std::size_t c = 0; c < run.samples.size(); ++c) {
      channels[c] = std::span<const std::int32_t>(run.samples[c]).subspan(offset, length);
    }
    const std::size_t before = run.encoded.size();
    const std::uint64_t frame_number = (run.start + offset) / flac::kBlockSize;
    flac::encode_frame({std::span(channels).first(run.samples.size()), bits, frame_number}, scratch,
                       run.encoded);
    const std::size_t size = run.encoded.size() - before;
    run.smallest_frame = std::min(run.smallest_frame, size);
    run.largest_frame = std::max(run.largest_frame, size);
  }
}

// Quantises, encodes and digests the buffer in runs of blocks: a first stage
// hands out the runs in order (quantising them when they are dithered, as the
// dither runs on through the file), the pool quantises and encodes them, and a
// last stage feeds the MD5 in order while later runs are still being encoded.
// The runs never depend on the number of threads, so neither do the bytes.
EncodedFrames encode_frames(const dsp::AudioBuffer& buffer, unsigned bits, bool dither, const WriteProgress& progress) {
  const std::size_t frames = buffer.frames();
  const std::size_t channel_count = buffer.channels.size();
  const SampleQuantiser quantiser(bits);
  DitherState dither_state{.enabled = true};
  Md5Context md5(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr);

  EncodedFrames encoded;
  encoded.runs.reserve((frames + kRunFrames - 1) / kRunFrames);
  // At most `tokens` runs are on their way at once and they leave the last
  // stage in order, so run i can take the lists of run i - tokens.
  const auto tokens = static_cast<std::size_t>(2 * tbb::this_task_arena::max_concurrency());
  std::vector<Run> slots(tokens);
  std::size_t next_run = 0;
  tbb::parallel_pipeline(
      tokens,
      tbb::make_filter<void, Run*>(
          tbb::filter_mode::serial_in_order,
          [&](tbb::flow_control& control) -> Run* {
            const std::size_t start = next_run * kRunFrames;
            if (start >= frames) {
              control.stop();
              return nullptr;
            }
            Run& run = slots[next_run++ % tokens];
            run.start = start;
            run.frames = std::min(kRunFrames, frames - start);
            run.samples.resize(channel_count);
            for (auto& channel : run.samples) {
              channel.resize(run.frames);
            }
            run.smallest_frame = std::numeric_limits<std::size_t>::max();
            run.largest_frame = 0;
            if (dither) {
              quantise_dithered(buffer, quantiser, dither_state, run);
            }
            return &run;
          }) &
          tbb::make_filter<Run*, Run*>(
              tbb::filter_mode::parallel,
              [&](Run* run) {
                if (!dither) {
                  quantise_undithered(buffer, quantiser, *run);
                }
                md5_bytes_of(*run, bits);
                encode_run(*run, bits);
                return run;
              }) &
          tbb::make_filter<Run*, void>(
              tbb::filter_mode::serial_in_order, [&](Run* run) {
                EVP_DigestUpdate(md5.get(), run->md5_bytes.data(), run->md5_bytes.size());
                encoded.smallest_frame = encoded.runs.empty()
                                             ? run->smallest_frame
                                             : std::min(encoded.smallest_frame, run->smallest_frame);
                encoded.largest_frame = std::max(encoded.largest_frame, run->largest_frame);
                encoded.runs.push_back(std::move(run->encoded));
                run->encoded = {};
                report_frames(progress, run->start + run->frames, frames);
              }));
  unsigned length = 0;
  EVP_DigestFinal_ex(md5.get(), encoded.md5.data(), &length);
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
                                      const EncodedFrames& frames) {
  const std::uint64_t min_frame = std::min<std::uint64_t>(frames.smallest_frame, kMaxBlockBody);
  const std::uint64_t max_frame = std::min<std::uint64_t>(frames.largest_frame, kMaxBlockBody);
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
  body.insert(body.end(), frames.md5.begin(), frames.md5.end());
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
                                                 std::span<const Chapter> chapters, const WriteProgress& progress) {
  if (bits != 16 && bits != 24) {
    return std::unexpected(base::AudioError::invalid_request("FLAC is written at 16 or 24 bits"));
  }
  if (buffer.channels.empty() || buffer.channels.size() > 8) {
    return std::unexpected(base::AudioError::invalid_request("FLAC holds 1 to 8 channels"));
  }
  if (buffer.sample_rate < 1 || buffer.sample_rate > kMaxSampleRate) {
    return std::unexpected(base::AudioError::invalid_request("sample rate FLAC cannot hold"));
  }

  const EncodedFrames frames = encode_frames(buffer, bits, dither, progress);

  std::vector<MetadataBlock> blocks;
  blocks.push_back({0, stream_info(buffer, bits, frames)});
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
  for (const auto& run : frames.runs) {
    if (auto written = emit(sink, run); !written) {
      return written;
    }
  }
  return {};
}

}  // namespace sound_app::audio
