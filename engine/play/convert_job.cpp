/*
 * Converts a sound file in one pass: the samples are cloned, resampled if the rate differs,
 * remixed if the channel count differs, and the markers are then fitted to the final length. The
 * first step to fail ends the job with its message.
 */
#include "engine/play/convert_job.h"

#include <algorithm>
#include <utility>

#include "dsp/offline/buffer_remix.h"
#include "dsp/resample.h"
#include "engine/frames.h"

namespace sound_app::editor::play {
namespace {

JobResult failed(std::string message) {
  return JobResult{nullptr, nullptr, std::unexpected(std::move(message))};
}

std::vector<session::Marker> carried_markers(const std::vector<session::Marker>& markers,
                                             std::uint32_t from_rate, std::uint32_t to_rate,
                                             std::uint64_t length) {
  std::vector<session::Marker> carried = markers;
  for (session::Marker& marker : carried) {
    // The start is limited first, so `length - marker.start` cannot wrap. From 44100 to 22050 with
    // a new length of 1000, a marker at 1980 of 30 frames moves to 990, and its 15 frames are cut
    // to 10.
    marker.start = std::min(engine::to_target_frames(marker.start, from_rate, to_rate), length);
    marker.length = std::min(engine::to_target_frames(marker.length, from_rate, to_rate), length - marker.start);
  }
  return carried;
}

}  // namespace

JobResult convert_job(ConvertRequest request) {
  const dsp::AudioBuffer& source = *request.file.audio;
  // Works on a clone, since the file's own audio stays in use as `source`, whose rate the markers
  // need at the end.
  dsp::AudioBuffer converted{dsp::AudioBuffer::clone_channels(source.channels), source.sample_rate};
  if (request.sample_rate != source.sample_rate) {
    auto resampled = dsp::resample(converted, request.sample_rate);
    if (!resampled) return failed(resampled.error().message());
    converted = dsp::AudioBuffer{std::move(*resampled), request.sample_rate};
  }
  if (request.channels != converted.channels.size()) {
    auto remixed = dsp::remix(converted, request.channels);
    if (!remixed) return failed(remixed.error().message());
    converted = std::move(*remixed);
  }
  const std::uint64_t length = converted.channels.empty() ? 0 : converted.channels[0].size();
  // A file without a marker list still yields an empty list, not a null pointer.
  const std::vector<session::Marker> no_markers;
  const auto& markers = request.file.markers ? *request.file.markers : no_markers;
  return JobResult{
      std::make_shared<const dsp::AudioBuffer>(std::move(converted)),
      std::make_shared<const std::vector<session::Marker>>(
          carried_markers(markers, source.sample_rate, request.sample_rate, length)),
      document::ViewState{}};
}

}  // namespace sound_app::editor::play
