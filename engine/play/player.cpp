/*
 * Drives one engine, either its own or one behind a device stream, and converts document frames to
 * engine frames on the way in. Commands go out one after another; a refused one ends the method at
 * that point, with the earlier ones already sent. The conversion rate comes from source, which
 * install_graph sets, so a graph has to be installed before positions in its document are sent.
 * pump has to be called regularly: it collects what the engine hands back, and an own engine is
 * rendered only there.
 */
#include "engine/play/player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/saturating.h"
#include "dsp/analysis/loudness_meter.h"
#include "engine/frames.h"

namespace sound_app::editor::play {
namespace {

constexpr double kMaxPumpSeconds = 0.5;
constexpr std::uint64_t kMaxPumpFrames = 8192;
constexpr std::uint32_t kMaxCountInBars = 8;


}  // namespace

std::uint64_t count_in_length(const engine::ClickSettings& clicks, std::uint32_t bars,
                              std::uint32_t engine_rate) {
  // Unusable values are replaced or limited first: a tempo that is not finite counts as 120, and
  // bars stop at 8. Two bars of four beats at tempo 120 and 48000 Hz give 2 * 4 * 24000 = 192000
  // frames.
  const double tempo = std::isfinite(clicks.tempo) ? std::clamp<double>(clicks.tempo, 20.0, 300.0) : 120.0;
  const double beats = std::clamp<double>(clicks.beats_per_bar, 1.0, 16.0);
  const double counted_bars = std::min(bars, kMaxCountInBars);
  return base::saturating_round<std::uint64_t>(counted_bars * (beats * (engine_rate * 60.0 / tempo)));
}

// engine_rate is read through pair.engine, which output_ then takes over. Members initialise in
// the order of their declaration, so engine_rate has to stay declared before output_.
Player::Player(engine::EnginePair pair, const base::Clock& clock)
    : meter(std::move(pair.meter)),
      engine_rate(pair.engine->sample_rate()),
      clock_(&clock),
      handle_(std::move(pair.handle)),
      output_(OwnEngine{std::move(pair.engine), clock.monotonic_now()}) {}

Player::Player(engine::OutputStream output, const base::Clock& clock)
    : meter(std::move(output.meter)),
      engine_rate(output.config.rate),
      clock_(&clock),
      handle_(std::move(output.handle)),
      output_(DeviceOutput{std::move(output.stream), std::move(output.status), output.config}) {}

engine::StreamStatus* Player::stream_status() const {
  const auto* device = std::get_if<DeviceOutput>(&output_);
  return device ? device->status.get() : nullptr;
}

std::uint32_t Player::document_rate() const {
  return source ? source->sample_rate : engine_rate;
}

std::uint64_t Player::to_engine(std::uint64_t document_frames) const {
  return engine::to_target_frames(document_frames, document_rate(), engine_rate);
}

std::uint64_t Player::to_document(std::uint64_t engine_frames) const {
  return engine::to_target_frames(engine_frames, engine_rate, document_rate());
}

std::expected<void, base::AudioError> Player::send(engine::EngineCommand command) {
  return handle_->send(command, false);
}

void Player::renew_meter() {
  // Cleared first, so a failed create leaves no loudness meter instead of one with old readings.
  meter.loudness.reset();
  auto renewed = dsp::LoudnessMeter::create(2, meter.sample_rate, dsp::MeterReadings::Loudness);
  if (renewed) meter.loudness = std::move(*renewed);
}

std::expected<void, base::AudioError> Player::start_transport(std::uint64_t start,
                                                              std::optional<FrameSpan> loop) {
  start_position = start;
  if (auto sent = send_loop(loop); !sent) return sent;

  auto seek = engine::EngineCommand::of(engine::CommandKind::Seek);
  seek.word1 = to_engine(start);
  if (auto sent = send(seek); !sent) return sent;

  renew_meter();
  // The armed count-in is used up here even if its send is refused, and it goes out ahead of Play
  // so that it is in place when the transport starts.
  if (armed_count_in) {
    const ArmedCountIn armed = *std::exchange(armed_count_in, std::nullopt);
    const auto count_in = engine::count_in_command(armed.clicks.tempo, armed.clicks.volume,
                                                   armed.clicks.beats_per_bar,
                                                   count_in_length(armed.clicks, armed.bars, engine_rate));
    if (auto sent = send(count_in); !sent) return sent;
  }
  if (auto sent = send(engine::EngineCommand::of(engine::CommandKind::Play)); !sent) return sent;
  pump();
  return {};
}

void Player::render_elapsed(OwnEngine& own) {
  const auto now = clock_->monotonic_now();
  const double elapsed =
      now > own.last_pump
          ? std::min(std::chrono::duration<double>(now - own.last_pump).count(), kMaxPumpSeconds)
          : 0.0;
  own.last_pump = now;
  // At 48000 Hz, 10 ms give 480 frames. A clock that has not moved still renders 1 frame, and a
  // long gap stops at 8192 frames, about 171 ms; the time beyond that is skipped, because
  // last_pump has already moved to now.
  const std::uint64_t frames =
      std::clamp<std::uint64_t>(base::saturating_truncate<std::uint64_t>(engine_rate * elapsed), 1, kMaxPumpFrames);
  std::vector<float> buffer(2 * frames, 0.0f);
  own.engine->render(buffer.data(), buffer.size(), 2);
}

void Player::pump() {
  handle_->collect_returned();
  if (auto* own = std::get_if<OwnEngine>(&output_)) {
    render_elapsed(*own);
  } else {
    std::get<DeviceOutput>(output_).status->take_pending_log();
  }
}

std::expected<void, base::AudioError> Player::send_seek(std::uint64_t position) {
  auto seek = engine::EngineCommand::of(engine::CommandKind::Seek);
  seek.word1 = to_engine(position);
  if (auto sent = send(seek); !sent) return sent;
  pump();
  return {};
}

std::expected<void, base::AudioError> Player::send_loop(std::optional<FrameSpan> loop) {
  auto set_loop = engine::EngineCommand::of(engine::CommandKind::SetLoop);
  set_loop.flag = loop ? 1 : 0;
  set_loop.word1 = loop ? 1 : 0;
  if (loop) {
    set_loop.word2 = to_engine(loop->first);
    set_loop.word3 = to_engine(loop->second);
  }
  return send(set_loop);
}

std::expected<void, base::AudioError> Player::install_graph(std::unique_ptr<engine::EngineGraph> graph,
                                                            PlaySource next) {
  if (auto installed = handle_->install_graph(std::move(graph)); !installed) return installed;
  // Replaced only after the engine took the graph; after a refusal the old source stays.
  source = std::move(next);
  renew_meter();
  return {};
}

std::expected<void, base::AudioError> Player::set_punch(std::optional<FrameSpan> span,
                                                        std::uint32_t document_rate) {
  // The rate is a parameter here, so the span's conversion does not depend on which source is
  // installed.
  auto punch = engine::EngineCommand::of(engine::CommandKind::SetPunch);
  punch.word1 = span ? 1 : 0;
  if (span) {
    punch.word2 = engine::to_target_frames(span->first, document_rate, engine_rate);
    punch.word3 = engine::to_target_frames(span->second, document_rate, engine_rate);
  }
  return send(punch);
}

}  // namespace sound_app::editor::play
