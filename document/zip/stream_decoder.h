#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "document/zip/zip_format.h"

namespace sound_app::document::zip {

// Unpacks one compressed entry piece by piece into caller-owned memory.
class StreamDecoder {
 public:
  struct Step {
    std::size_t consumed = 0;
    std::size_t produced = 0;
    bool ended = false;  // the compressed stream (a Zstandard frame) is complete
  };

  virtual ~StreamDecoder() = default;
  // Whether another stream may follow a complete one in the same data, as
  // concatenated Zstandard frames do.
  virtual bool streams_may_follow() const = 0;
  // Takes what it can of `in` and writes at most `out.size()` bytes.
  [[nodiscard]] virtual std::expected<Step, std::string> run(std::span<const std::uint8_t> in,
                                                             std::span<std::uint8_t> out) = 0;
};

// Raw deflate through zlib, or Zstandard through libzstd with its default
// window limit (a frame that asks for a larger window is refused).
std::unique_ptr<StreamDecoder> make_stream_decoder(Method method);

}  // namespace sound_app::document::zip
