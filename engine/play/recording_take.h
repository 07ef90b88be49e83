#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/capture_input.h"
#include "engine/device_streams.h"
#include "engine/engine_objects.h"
#include "engine/take_recorder.h"
#include "session/media_ref.h"

namespace sound_app::editor::play {

using FrameSpan = std::pair<std::uint64_t, std::uint64_t>;  // (start, end)

enum class TakeTarget : std::uint8_t {
  SessionTrack = 0,
  PunchedTrack = 1,  // replaces the punch span of the track
  NewDocument = 2,
};

// The take in progress.
struct RecordingTake {
  TakeTarget target = TakeTarget::NewDocument;
  FrameSpan punch{};  // document frames, for a punched track
  std::uint64_t track_id = 0;
  std::uint32_t tab_id = 0;
  engine::TakeRecorder recorder;
  std::shared_ptr<engine::CaptureRing> capture;
  std::filesystem::path path;
  std::vector<float> envelope;  // one level per 40 ms of capture
  std::chrono::steady_clock::time_point created;
  // When the capture began, and the play position then.
  std::optional<std::pair<std::chrono::steady_clock::time_point, std::uint64_t>> capture_start;
  // Without an input device: the instant silence was last fed, and its feed.
  std::optional<std::chrono::steady_clock::time_point> silent_clock;
  std::optional<engine::CaptureInput> silent_input;
  std::optional<engine::InputStream> input;
  std::uint32_t input_rate = 48000;
  std::uint32_t engine_rate = 48000;
  float peak = 0.0f;
};

// Where a finished session take goes, for the editor to place as one step.
struct TakePlacement {
  std::string_view label;  // a static localised text: the undo step keeps it
  TakeTarget target = TakeTarget::SessionTrack;
  FrameSpan punch{};
  std::uint64_t track_id = 0;
  std::uint64_t clip_start = 0;  // document frames
  std::uint64_t clip_length = 0;
  session::MediaRef media;  // the take file with its frames, channels and rate; its id the editor's to give
  std::string clip_name;
};

}  // namespace sound_app::editor::play
