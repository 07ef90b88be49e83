/*
 * Puts zlib's raw inflate and libzstd's streaming decompression behind one step-by-step interface.
 * The library state lives in the decoder between calls, so compressed bytes must be passed in
 * order, and those a step did not consume must be passed again. A library that could not start is
 * reported by `run`, since the constructors return nothing.
 */
#include "document/zip/stream_decoder.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>

#include <fmt/format.h>

namespace sound_app::document::zip {

namespace {

// zlib counts in 32-bit pieces.
constexpr std::size_t kZlibSlice = std::size_t{1} << 30;

class InflateDecoder final : public StreamDecoder {
 public:
  // Negative window bits select raw deflate, the form zip entries hold, without a zlib header or
  // trailer.
  InflateDecoder() { ok_ = ::inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  ~InflateDecoder() override {
    if (ok_) {
      ::inflateEnd(&stream_);
    }
  }
  InflateDecoder(const InflateDecoder&) = delete;
  InflateDecoder& operator=(const InflateDecoder&) = delete;

  bool streams_may_follow() const override { return false; }

  std::expected<Step, std::string> run(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    if (!ok_) {
      return std::unexpected(std::string("inflate could not start"));
    }
    // Larger spans are cut so that the casts to uInt keep their value; the returned counts let the
    // caller go on from there.
    const std::size_t in_size = std::min(in.size(), kZlibSlice);
    const std::size_t out_size = std::min(out.size(), kZlibSlice);
    stream_.next_in = const_cast<Bytef*>(in.data());
    stream_.avail_in = static_cast<uInt>(in_size);
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out_size);
    const int status = ::inflate(&stream_, Z_NO_FLUSH);
    // Z_BUF_ERROR says that no progress was possible, not that the data is bad, so it becomes a
    // step with zero counts.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      return std::unexpected(stream_.msg != nullptr ? std::string(stream_.msg)
                                                    : fmt::format("inflate failed with code {}", status));
    }
    return Step{in_size - stream_.avail_in, out_size - stream_.avail_out, status == Z_STREAM_END};
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

class ZstdDecoder final : public StreamDecoder {
 public:
  ZstdDecoder() : context_(::ZSTD_createDCtx()) {}
  ~ZstdDecoder() override { ::ZSTD_freeDCtx(context_); }
  ZstdDecoder(const ZstdDecoder&) = delete;
  ZstdDecoder& operator=(const ZstdDecoder&) = delete;

  bool streams_may_follow() const override { return true; }

  std::expected<Step, std::string> run(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    if (context_ == nullptr) {
      return std::unexpected(std::string("zstd could not start"));
    }
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    const std::size_t status = ::ZSTD_decompressStream(context_, &output, &input);
    if (::ZSTD_isError(status)) {
      return std::unexpected(std::string(::ZSTD_getErrorName(status)));
    }
    // libzstd returns 0 once a frame is fully decoded and flushed; another non-error value is a
    // hint about the next input size.
    return Step{input.pos, output.pos, status == 0};
  }

 private:
  ZSTD_DCtx* context_;
};

}  // namespace

// Stored would also get inflate here, so callers must handle it first, as `ZipReader::unpack`
// does.
std::unique_ptr<StreamDecoder> make_stream_decoder(Method method) {
  if (method == Method::Zstd) {
    return std::make_unique<ZstdDecoder>();
  }
  return std::make_unique<InflateDecoder>();
}

}  // namespace sound_app::document::zip
