#pragma once

// Owners of FFmpeg's objects: each handle frees its object with FFmpeg's own
// routine when it goes away, on every path, so no caller frees one by hand.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include <cstdint>
#include <memory>

namespace sound_app::audio {

struct AvBufferFree {
  void operator()(std::uint8_t* buffer) const { av_free(buffer); }
};
// A custom I/O context with the buffer it reads or writes through (which FFmpeg
// may have replaced by one of its own).
struct IoContextFree {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
// A demuxer opened with avformat_open_input.
struct InputFormatClose {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
// A muxer, or a demuxer not yet opened.
struct FormatContextFree {
  void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};
struct CodecContextFree {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using AvBuffer = std::unique_ptr<std::uint8_t, AvBufferFree>;
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextFree>;
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatClose>;
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextFree>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

}  // namespace sound_app::audio
