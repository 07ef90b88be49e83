#pragma once

// The editor's controller of the engine, on the user-interface thread: it owns
// the command end of the engine and either the output stream whose callback runs
// the engine or, without a device, the engine itself, which it advances on every
// pump. Positions it is handed are document frames at the rate of what plays.

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "base/audio_error.h"
#include "base/clock.h"
#include "engine/audio_engine.h"
#include "engine/clicks.h"
#include "engine/device_library.h"
#include "engine/device_streams.h"
#include "engine/engine_handle.h"
#include "engine/engine_objects.h"
#include "engine/engine_pair.h"
#include "engine/stream_status.h"
#include "engine/play/play_source.h"
#include "engine/play/recording_take.h"

namespace sound_app::editor::play {

// A count-in armed for the next start: its clicks and bars.
struct ArmedCountIn {
  engine::ClickSettings clicks;
  std::uint32_t bars = 0;
};

class Player {
 public:
  // The engine advanced by pump, its last pump at `clock`'s now.
  Player(engine::EnginePair pair, const base::Clock& clock);
  // The engine running in an open output stream's callback.
  Player(engine::OutputStream output, const base::Clock& clock);

  // Sends SetLoop, Seek, an armed count-in and Play, renewing the loudness
  // meter on the way, then pumps. Stops at the first refused send.
  [[nodiscard]] std::expected<void, base::AudioError> start_transport(
      std::uint64_t start, std::optional<FrameSpan> loop);
  // Frees what the audio thread handed back and, without a device, renders the
  // time since the last pump (at most 0.5 s, 1..8192 frames).
  void pump();
  [[nodiscard]] std::expected<void, base::AudioError> send_seek(std::uint64_t position);
  // SetLoop with the span, or switching the loop off.
  [[nodiscard]] std::expected<void, base::AudioError> send_loop(std::optional<FrameSpan> loop);
  // A refused graph leaves the current source in place.
  [[nodiscard]] std::expected<void, base::AudioError> install_graph(
      std::unique_ptr<engine::EngineGraph> graph, PlaySource source);
  // The span is in frames at `document_rate`, not the source's: a take sets its
  // punch before its session's graph is installed.
  [[nodiscard]] std::expected<void, base::AudioError> set_punch(std::optional<FrameSpan> span,
                                                                std::uint32_t document_rate);
  // A command without an object for the engine.
  [[nodiscard]] std::expected<void, base::AudioError> send(engine::EngineCommand command);

  // Conversions at the source's rate (the engine's without a source).
  std::uint64_t to_engine(std::uint64_t document_frames) const;
  std::uint64_t to_document(std::uint64_t engine_frames) const;

  engine::EngineHandle& handle() { return *handle_; }
  const engine::EngineStatus& status() const { return *handle_->status(); }
  // The open stream's shared record; null without a device.
  engine::StreamStatus* stream_status() const;
  bool owns_engine() const { return std::holds_alternative<OwnEngine>(output_); }

  std::optional<double> momentary;  // output loudness in LUFS, written by the tick
  std::optional<double> short_term;
  std::optional<double> integrated;
  engine::OutputMeter meter;
  std::optional<PlaySource> source;
  std::optional<engine::ClickSettings> sent_click;  // none while off or before the first send
  std::uint64_t start_position = 0;
  std::optional<ArmedCountIn> armed_count_in;
  std::uint32_t engine_rate = 0;

 private:
  struct OwnEngine {
    std::unique_ptr<engine::AudioEngine> engine;
    std::chrono::steady_clock::time_point last_pump;
  };
  struct DeviceOutput {
    std::unique_ptr<engine::AudioStream> stream;
    std::shared_ptr<engine::StreamStatus> status;
    engine::StreamConfig config;
  };

  std::uint32_t document_rate() const;
  void renew_meter();
  void render_elapsed(OwnEngine& own);

  const base::Clock* clock_;
  std::unique_ptr<engine::EngineHandle> handle_;
  // Declared after the handle, so the stream stops before the command end goes.
  std::variant<OwnEngine, DeviceOutput> output_;
};

// The length in engine frames of `bars` bars of count-in: the tempo held to
// 20..300 (120 when not finite), 1..16 beats a bar, at most 8 bars, rounded
// half away from zero and saturated.
std::uint64_t count_in_length(const engine::ClickSettings& clicks, std::uint32_t bars,
                              std::uint32_t engine_rate);

}  // namespace sound_app::editor::play
