#include "audio/opus/ogg_page_writer.h"

#include <limits>

#include "audio/export/emit.h"

namespace sound_app::audio {

namespace {

// A fill that a page never reaches, so that only a full lacing table or a
// packet's mark closes a page (libogg's own flushing would also cut pages
// early once they hold 4 KiB and four packets).
constexpr int kUnreachableFill = std::numeric_limits<int>::max();

}  // namespace

OggPageWriter::OggPageWriter(base::ByteSink& sink, std::int32_t serial) : sink_(sink) {
  ogg_stream_init(&stream_, serial);
}

OggPageWriter::~OggPageWriter() { ogg_stream_clear(&stream_); }

std::expected<void, base::AudioError> OggPageWriter::emit_page(const ogg_page& page) {
  if (auto written = emit(sink_, {page.header, static_cast<std::size_t>(page.header_len)}); !written) {
    return written;
  }
  return emit(sink_, {page.body, static_cast<std::size_t>(page.body_len)});
}

std::expected<void, base::AudioError> OggPageWriter::add(std::span<const std::uint8_t> packet,
                                                         std::int64_t granule, End end) {
  ogg_packet op{};
  op.packet = const_cast<unsigned char*>(packet.data());
  op.bytes = static_cast<long>(packet.size());
  op.b_o_s = packet_number_ == 0 ? 1 : 0;
  op.e_o_s = end == End::EndStream ? 1 : 0;
  op.granulepos = granule;
  op.packetno = packet_number_++;
  ogg_stream_packetin(&stream_, &op);

  ogg_page page;
  const auto next_page = [&] {
    return end == End::Continue ? ogg_stream_pageout_fill(&stream_, &page, kUnreachableFill)
                                : ogg_stream_flush_fill(&stream_, &page, kUnreachableFill);
  };
  while (next_page() != 0) {
    if (auto written = emit_page(page); !written) {
      return written;
    }
  }
  return {};
}

}  // namespace sound_app::audio
