/*
 * Changes a buffer's length and pitch independently with the Rubber Band library in offline mode.
 * The whole input goes through twice in equal blocks, first to be studied and then to be
 * processed, and the output is drained as it appears. The collector fixes the result at exactly
 * the requested length, whatever the stretcher delivers. The input is only read.
 */
#include "dsp/offline/time_stretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "dsp/stretcher_setup.h"

namespace sound_app::dsp {
namespace {

using RubberBand::RubberBandStretcher;

// Serves as the feeding block, the maximum announced to the stretcher and the size of the overflow
// buffers, so these stay consistent.
constexpr std::size_t kBlock = 16384;
// Below this ratio of output to input the stretcher's hop collapses (and far below it
// the stretcher runs out of memory).
constexpr double kSmallestRatio = 0.01;
constexpr float kLargestPitchChange = 36.0f;

// Collects the stretcher's output into exactly the asked number of frames.
class OutputCollector {
 public:
  // The output starts as zeros at full length, so if the stretcher delivers too little, the end is
  // silence.
  OutputCollector(std::size_t channels, std::size_t frames)
      : output_(channels, std::vector<float>(frames, 0.0f)),
        overflow_(channels, std::vector<float>(kBlock)),
        pointers_(channels) {}

  // Retrieves what the stretcher has ready; returns its last answer to available(): 0 when
  // it waits for more (input, or its worker threads), -1 when it is done.
  int drain(RubberBandStretcher& stretcher) {
    while (true) {
      const int available = stretcher.available();
      if (available <= 0) return available;
      const std::size_t room = output_.front().size() - written_;
      // With 1000 frames asked for, 900 written and 300 available, this fetches 100 and on the
      // next turn drops 200. The surplus must still be fetched, or the stretcher would not report
      // that it is done.
      const std::size_t count =
          std::min<std::size_t>(static_cast<std::size_t>(available), room > 0 ? room : kBlock);
      for (std::size_t c = 0; c < output_.size(); ++c) {
        pointers_[c] = room > 0 ? output_[c].data() + written_ : overflow_[c].data();
      }
      const std::size_t got = stretcher.retrieve(pointers_.data(), count);
      if (got == 0) return 0;  // nothing came after all: wait as for more
      if (room > 0) written_ += got;
    }
  }

  ChannelList take() { return std::move(output_); }

 private:
  ChannelList output_;
  ChannelList overflow_;  // output past the asked length, dropped
  std::vector<float*> pointers_;
  std::size_t written_ = 0;
};

}  // namespace

std::expected<AudioBuffer, base::AudioError> time_stretch_buffer(const AudioBuffer& input,
                                                                 std::size_t frames,
                                                                 float semitones) {
  const std::size_t channels = input.channels.size();
  if (channels == 0) return AudioBuffer{{}, input.sample_rate};
  const std::size_t input_frames = input.frames();
  // Returning here also keeps the ratio below from dividing by zero.
  if (input_frames == 0) return AudioBuffer::silent(input.sample_rate, channels, frames);

  const double ratio = static_cast<double>(frames) / static_cast<double>(input_frames);
  // Asking for 0 frames from a non-empty input is refused here as well, as its ratio is 0.
  if (ratio < kSmallestRatio) {
    return std::unexpected(base::AudioError::invalid_request("audio too short to stretch"));
  }

  // Offline processing is what makes the study pass possible. Automatic threading may use worker
  // threads, so output can lag behind the input.
  const auto options = RubberBandStretcher::OptionProcessOffline |
                       RubberBandStretcher::OptionEngineFaster |
                       RubberBandStretcher::OptionThreadingAuto;
  RubberBandStretcher stretcher(stretcher_rate(input.sample_rate), channels,
                                silent_stretcher_logger(), options, ratio, 1.0);
  const float pitch = std::isfinite(semitones)
                          ? std::clamp(semitones, -kLargestPitchChange, kLargestPitchChange)
                          : 0.0f;
  // Twelve semitones double the frequency: 12 gives a scale of 2, -12 gives 0.5 and 7 gives about
  // 1.498.
  if (pitch != 0.0f) stretcher.setPitchScale(std::exp2(static_cast<double>(pitch) / 12.0));
  // The duration and the block limit have to be set before the first study call.
  stretcher.setExpectedInputDuration(input_frames);
  stretcher.setMaxProcessSize(kBlock);

  std::vector<const float*> blocks(channels);
  auto point_at = [&](std::size_t start) {
    for (std::size_t c = 0; c < channels; ++c) blocks[c] = input.channels[c].data() + start;
  };
  for (std::size_t start = 0; start < input_frames; start += kBlock) {
    const std::size_t count = std::min(kBlock, input_frames - start);
    point_at(start);
    // The last argument marks the final block. An input of 40000 frames goes in as 16384, 16384
    // and 7232, and only the third is final.
    stretcher.study(blocks.data(), count, start + count == input_frames);
  }

  OutputCollector collector(channels, frames);
  for (std::size_t start = 0; start < input_frames; start += kBlock) {
    const std::size_t count = std::min(kBlock, input_frames - start);
    point_at(start);
    stretcher.process(blocks.data(), count, start + count == input_frames);
    // Draining after each block keeps finished output from piling up inside the stretcher. The
    // answer is ignored because more input may follow.
    collector.drain(stretcher);
  }
  while (collector.drain(stretcher) >= 0) std::this_thread::yield();
  // The loop above ends only at -1. An answer of 0 there means that worker threads are still busy,
  // as all input has been given, so it yields and asks again.
  return AudioBuffer{collector.take(), input.sample_rate};
}

}  // namespace sound_app::dsp
