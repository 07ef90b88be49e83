/*
 * Plays a mix graph on the audio thread. Each render call applies the waiting commands, renders
 * blocks of at most max_block_ frames, copies them to the device and publishes position and play
 * state. Two stereo buffers are kept apart: out_ takes the mix, monitor_bus_ the clicks and live
 * input, which join only after the mix has gone to the output ring. Graphs, capture targets and
 * monitor rings arrive as words in commands, and replaced ones leave through retire.
 */
#include "engine/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/flush_denormals.h"
#include "engine/mix_graph.h"

namespace sound_app::engine {
namespace {

// Serves as the end of the punch window when no punch is set.
constexpr std::uint64_t kEndOfTime = std::numeric_limits<std::uint64_t>::max();

// Bit 0 of word1 says whether a span was sent. An empty or reversed one, such as 100 to 100,
// counts as none; play_chunks relies on this, since a loop without length would give it chunks of
// 0 frames and no way forward.
std::optional<FrameSpan> span_of(const EngineCommand& command) {
  if ((command.word1 & 1U) != 0 && command.word2 < command.word3) {
    return FrameSpan{command.word2, command.word3};
  }
  return std::nullopt;
}

// Infinity takes the fallback too, instead of being clamped to a bound.
float clamped_finite(float value, float low, float high, float fallback) {
  return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

float clamp_unit(float sample) { return std::clamp(sample, -1.0f, 1.0f); }

}  // namespace

// All buffers get their full size here, so rendering needs no allocation for them. The locate
// preview lasts 0.07 seconds, which is 3360 frames at 48000 Hz.
AudioEngine::AudioEngine(EngineRingAudioEnd rings, std::shared_ptr<EngineStatus> status,
                         SampleRingWriter output_samples, std::uint32_t sample_rate,
                         std::uint64_t block)
    : rings_(std::move(rings)),
      status_(std::move(status)),
      output_samples_(std::move(output_samples)),
      max_block_(std::clamp(block, kMinBlock, kMaxBlock)),
      preview_length_(static_cast<std::uint64_t>(static_cast<float>(sample_rate) * 0.07f)),
      sample_rate_(sample_rate) {
  for (std::size_t side = 0; side < 2; ++side) {
    out_[side].assign(max_block_, 0.0f);
    monitor_bus_[side].assign(max_block_, 0.0f);
  }
  interleaved_.assign(2 * max_block_, 0.0f);
}

// The engine is dropped off the audio thread, with its stream: what it still
// holds is freed here.
AudioEngine::~AudioEngine() {
  release_returned_object({ReturnTag::Graph, graph_word_});
  release_returned_object({ReturnTag::CaptureTarget, capture_word_});
  release_returned_object({ReturnTag::InputMonitor, monitor_word_});
}

void AudioEngine::render(float* out, std::size_t len, std::size_t channels) {
  // Held until the function returns, so the mixing below does not slow down on denormal numbers.
  const FlushDenormals flush;
  status_->render_count.fetch_add(1, std::memory_order_relaxed);

  EngineCommand command;
  while (rings_.next_command(command)) {
    if (command.kind >= kFirstUnknownCommandKind) {
      break;
    }
    apply(command);
  }

  // len counts samples, not frames: 1024 samples on 2 channels are 512 frames. A channel count of
  // 0 is taken as 1 so that the division holds.
  const std::size_t c = std::max<std::size_t>(channels, 1);
  const std::size_t frames = len / c;
  for (std::size_t done = 0; done < frames;) {
    // A device buffer may be larger than the engine's own: with max_block_ at 512, 1200 frames are
    // rendered as 512, 512 and 176.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, max_block_));
    render_block(count);
    copy_to_device(out, c, done, count);
    done += count;
  }

  status_->position.store(position_, std::memory_order_relaxed);
  status_->playing.store(playing_ ? 1 : 0, std::memory_order_relaxed);
}

// Mono output is the mean of both sides; from the third channel on the device gets silence. The
// limit to -1..1 is applied here and not in the buffers, so the output ring receives the mix
// unclamped.
void AudioEngine::copy_to_device(float* out, std::size_t channels, std::size_t done,
                                 std::size_t count) const {
  float* frame = out + done * channels;
  for (std::size_t i = 0; i < count; ++i, frame += channels) {
    if (channels == 1) {
      frame[0] = clamp_unit((out_[0][i] + out_[1][i]) * 0.5f);
      continue;
    }
    frame[0] = clamp_unit(out_[0][i]);
    frame[1] = clamp_unit(out_[1][i]);
    std::fill(frame + 2, frame + channels, 0.0f);
  }
}

// The order matters: clear, play or preview, collect the live input, replace bad samples, push to
// the output ring and only then add the monitor bus. The returned spans point into out_ and hold
// until the next block is rendered.
std::array<std::span<const float>, 2> AudioEngine::render_block(std::uint64_t frames) {
  const std::uint64_t n = std::min(frames, max_block_);
  for (std::size_t side = 0; side < 2; ++side) {
    std::fill_n(out_[side].begin(), n, 0.0f);
    std::fill_n(monitor_bus_[side].begin(), n, 0.0f);
  }
  if (playing_) {
    play_chunks(n);
  } else if (preview_remaining_ > 0) {
    play_preview(n);
  }
  if (monitor_ring_ != nullptr) {
    add_monitor(n);
  }
  // A NaN or infinity from the graph becomes silence before anything leaves the engine, so neither
  // the output ring nor the device gets it from the mix.
  for (auto& side : out_) {
    std::replace_if(side.begin(), side.begin() + static_cast<std::ptrdiff_t>(n),
                    [](float sample) { return !std::isfinite(sample); }, 0.0f);
  }
  // Done before the monitor bus is added, which keeps clicks and live input out of the ring. A
  // locate preview is not pushed either, because it sounds only while stopped.
  if (playing_) {
    push_output_samples(n);
  }
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t i = 0; i < n; ++i) {
      out_[side][i] += monitor_bus_[side][i];
    }
  }
  status_->count_in_active.store(count_in_remaining_ != 0 && playing_ ? 1 : 0,
                                 std::memory_order_relaxed);
  return {std::span<const float>(out_[0].data(), n), std::span<const float>(out_[1].data(), n)};
}

// Cuts the block wherever the source changes, at the end of the count-in and at the loop end. With
// 512 frames to fill, position 900 and a loop end of 1000, the first chunk is 100 frames and the
// next starts at the loop start. The position stands still during the count-in.
void AudioEngine::play_chunks(std::uint64_t n) {
  std::uint64_t d = 0;
  while (d < n) {
    if (count_in_remaining_ > 0) {
      const std::uint64_t chunk = std::min(n - d, count_in_remaining_);
      if (count_in_) {
        // Frames already counted in, so the clicks run from 0 and carry on correctly in the next
        // block.
        render_clicks(*count_in_, sample_rate_, count_in_total_ - count_in_remaining_, d, chunk,
                      monitor_bus_[0], monitor_bus_[1]);
      }
      count_in_remaining_ -= chunk;
      d += chunk;
      continue;
    }
    std::uint64_t chunk = n - d;
    if (loop_active_ && loop_span_) {
      // Tested at the start of a chunk, so a position beyond the loop jumps to its start, while
      // one before it plays on into it. Afterwards the position lies below the end and the chunk
      // is at least 1 frame.
      if (position_ >= loop_span_->second) {
        position_ = loop_span_->first;
      }
      chunk = std::min(chunk, loop_span_->second - position_);
    }
    // Runs while position_ is still the start of this chunk, which is what the punch window is
    // compared with.
    if (recording_ && capture_ != nullptr) {
      switch_capture(chunk);
    }
    mix(position_, chunk, d);
    if (metronome_) {
      render_clicks(*metronome_, sample_rate_, position_, d, chunk, monitor_bus_[0],
                    monitor_bus_[1]);
    }
    position_ += chunk;
    d += chunk;
  }
}

// Punch-in and punch-out at chunk granularity. The take's start is stored before
// `started` is published, so that whoever sees `started` also sees the start; a
// target that has started once never starts again, so a seek back or a loop
// into the window after punch-out captures nothing more.
void AudioEngine::switch_capture(std::uint64_t chunk) {
  // Without a punch the window is the whole timeline and capture starts with the first chunk.
  const FrameSpan window = punch_span_.value_or(FrameSpan{0, kEndOfTime});
  const std::uint64_t reach = position_ + chunk;
  if (capture_->active.load(std::memory_order_relaxed) != 0) {
    if (reach >= window.second) {
      deactivate_capture();
    }
    return;
  }
  if (reach > window.first && position_ < window.second &&
      capture_->started.load(std::memory_order_acquire) == 0) {
    // With a window from 1000 and a chunk from 900 to 1412, the start is stored as 1000, not 900.
    capture_->take_start.store(std::max(position_, window.first), std::memory_order_relaxed);
    capture_->started.store(1, std::memory_order_release);
    capture_->active.store(1, std::memory_order_release);
    status_->recording.store(1, std::memory_order_relaxed);
  }
}

// May be called at any time, also without a target or when nothing is being captured.
void AudioEngine::deactivate_capture() {
  if (capture_ != nullptr) {
    capture_->active.store(0, std::memory_order_release);
  }
  status_->recording.store(0, std::memory_order_relaxed);
}

// Without a graph the buffers stay as render_block cleared them, so the result is silence. The
// offset is where in the block the chunk begins.
void AudioEngine::mix(std::uint64_t from, std::uint64_t frames, std::size_t offset) {
  if (graph_ == nullptr) {
    return;
  }
  const std::array<std::span<float>, 2> out{std::span<float>(out_[0]), std::span<float>(out_[1])};
  graph_->mix_block(from, frames, out, offset);
}

// The locate preview: a half-sine window over the whole preview, so that the
// pieces of a preview split over several blocks join up.
void AudioEngine::play_preview(std::uint64_t n) {
  // A preview that ends inside the block leaves the rest silent. At a length of 3360 the window is
  // 0 at frame 0 and 1 at frame 1680; done carries the phase from block to block.
  const std::uint64_t m = std::min(n, preview_remaining_);
  mix(preview_position_, m, 0);
  const float length = static_cast<float>(std::max<std::uint64_t>(preview_length_, 1));
  const std::uint64_t done = preview_length_ - preview_remaining_;
  for (std::size_t i = 0; i < m; ++i) {
    const float window =
        std::sin(std::numbers::pi_v<float> * static_cast<float>(done + i) / length);
    out_[0][i] *= window;
    out_[1][i] *= window;
  }
  preview_position_ += m;
  preview_remaining_ -= m;
}

// The monitor never lags more than three blocks: older input is let go unheard.
void AudioEngine::add_monitor(std::uint64_t n) {
  // The ring counts single samples of interleaved stereo, hence the halving. With n at 512 and
  // 2000 frames waiting, 464 frames or 928 samples are skipped and 1536 remain, of which 512 are
  // read.
  std::uint64_t waiting = monitor_ring_->waiting(monitor_cursor_) / 2;
  if (waiting > 3 * n) {
    monitor_ring_->skip(monitor_cursor_, 2 * (waiting - 3 * n));
    waiting = 3 * n;
  }
  const std::uint64_t frames = std::min(waiting, n);
  // interleaved_ is scratch space shared with push_output_samples; this use is over before that
  // one begins.
  const std::span<float> samples(interleaved_.data(), 2 * frames);
  if (!monitor_ring_->read(monitor_cursor_, samples)) {
    return;
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::isfinite(samples[i])) {
      // Even samples go to the left and odd ones to the right: sample 5 is frame 2 on the right.
      // Samples that are not finite are passed over, because this bus is added after the mix was
      // cleaned.
      monitor_bus_[i % 2][i / 2] += samples[i] * monitor_gain_;
    }
  }
}

void AudioEngine::push_output_samples(std::uint64_t n) {
  const std::span<float> samples(interleaved_.data(), 2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    samples[2 * i] = out_[0][i];
    samples[2 * i + 1] = out_[1][i];
  }
  // A failed write counts the whole block as dropped and playback carries on; the audio thread
  // does not wait for room.
  if (!output_samples_.write(samples)) {
    status_->dropped_frames.fetch_add(n, std::memory_order_relaxed);
  }
}

// A word of 0 means there was no object. If the ring does not accept the object, it is released on
// the spot so that it is not lost.
void AudioEngine::retire(ReturnTag tag, std::uint64_t word1, std::uint64_t word2,
                         std::uint64_t word3) {
  if (word1 == 0) {
    return;
  }
  const ReturnedObject returned{tag, word1, word2, word3};
  if (!rings_.retire(returned)) {
    release_returned_object(returned);
  }
}

// The new graph is reset before it is first mixed. graph_ points into the object behind
// graph_word_, so it has to be set again right after the exchange; with no graph behind the word
// it becomes null and mix gives silence.
void AudioEngine::install_graph(std::uint64_t word) {
  if (EngineGraph* incoming = borrow_graph(word)) {
    if (MixGraph* graph = incoming->mix_graph()) {
      graph->reset();
    }
  }
  retire(ReturnTag::Graph, std::exchange(graph_word_, word));
  EngineGraph* current = borrow_graph(graph_word_);
  graph_ = current != nullptr ? current->mix_graph() : nullptr;
}

// The old target is switched off before it is given away, so it does not go back still marked as
// active.
void AudioEngine::set_capture_target(std::uint64_t word) {
  if (capture_ != nullptr) {
    capture_->active.store(0, std::memory_order_release);
  }
  retire(ReturnTag::CaptureTarget, std::exchange(capture_word_, word));
  capture_ = borrow_capture(capture_word_);
}

// A gain that is not finite mutes the monitor. The old cursor goes back together with its ring, so
// retire must come before the cursor is overwritten.
void AudioEngine::set_input_monitor(const EngineCommand& command) {
  monitor_gain_ = clamped_finite(command.value, 0.0f, 4.0f, 0.0f);
  retire(ReturnTag::InputMonitor, monitor_word_, monitor_cursor_.own, monitor_cursor_.seen);
  monitor_word_ = command.word1;
  monitor_ring_ = borrow_monitor_ring(monitor_word_);
  monitor_cursor_ = {command.word2, command.word3};
}

void AudioEngine::apply(const EngineCommand& command) {
  switch (command.command_kind()) {
    case CommandKind::InstallGraph:
      install_graph(command.word1);
      break;
    case CommandKind::Play:
      playing_ = true;
      preview_remaining_ = 0;
      break;
    // The position is kept, so a later Play carries on from here. An unfinished count-in is
    // dropped.
    case CommandKind::Stop:
      playing_ = false;
      count_in_remaining_ = 0;
      deactivate_capture();
      if (graph_ != nullptr) graph_->reset();
      break;
    case CommandKind::Seek:
      position_ = command.word1;
      if (graph_ != nullptr) graph_->reset();
      break;
    case CommandKind::SetLoop:
      loop_span_ = span_of(command);
      loop_active_ = command.flag != 0;
      break;
    case CommandKind::SetPunch:
      punch_span_ = span_of(command);
      break;
    // Only arms or disarms: capture itself starts in switch_capture, while playing and with a
    // target set.
    case CommandKind::Record:
      recording_ = (command.flag & 1U) != 0;
      if (!recording_) deactivate_capture();
      break;
    case CommandKind::SetCaptureTarget:
      set_capture_target(command.word1);
      break;
    case CommandKind::SetInputMonitor:
      set_input_monitor(command);
      break;
    // Ignored during playback. The preview advances its own position, so position_ stays at the
    // located frame and Play starts there.
    case CommandKind::Locate:
      if (!playing_) {
        preview_position_ = command.word1;
        preview_remaining_ = preview_length_;
        position_ = command.word1;
      }
      break;
    // Bit 0 of the value's bits switches the clicks on; word1 carries two floats, one in each
    // half, and the low byte of word2 the third setting.
    case CommandKind::Metronome:
      if ((command.value_bits() & 1U) != 0) {
        metronome_ = clamped_clicks(low_float(command.word1), high_float(command.word1),
                                    static_cast<std::uint8_t>(command.word2 & 0xFFU));
      } else {
        metronome_.reset();
      }
      break;
    case CommandKind::CountIn:
      count_in_ = clamped_clicks(command.value, low_float(command.word1),
                                 static_cast<std::uint8_t>((command.word1 >> 32) & 0xFFU));
      // Length in frames. play_chunks counts it down even if count_in_ is empty, which makes the
      // wait silent.
      count_in_remaining_ = count_in_total_ = command.word2;
      break;
    default:
      mixer_command(command);
      break;
  }
}

// Kinds 10 to 15 change the installed graph in place.
void AudioEngine::mixer_command(const EngineCommand& command) {
  if (graph_ == nullptr) {
    return;
  }
  const CommandKind kind = command.command_kind();
  if (kind == CommandKind::MasterVolume) {
    // A value that is not finite is ignored and the old volume stays.
    if (std::isfinite(command.value)) graph_->master.volume_db = std::clamp(command.value, -144.0f, 24.0f);
    return;
  }
  const bool valid = command.word1 < graph_->tracks.size();
  // An index beyond the tracks gives null, which every track case below tests before it writes.
  TrackEntry* track = valid ? &graph_->tracks[command.word1] : nullptr;
  switch (kind) {
    case CommandKind::TrackVolume:
      if (track != nullptr && std::isfinite(command.value)) {
        track->strip.volume_db = std::clamp(command.value, -144.0f, 24.0f);
      }
      break;
    case CommandKind::TrackPan:
      if (track != nullptr && std::isfinite(command.value)) {
        track->strip.pan = std::clamp(command.value, -1.0f, 1.0f);
      }
      break;
    case CommandKind::TrackMute:
      if (track != nullptr) track->strip.mute = command.flag != 0;
      break;
    case CommandKind::TrackSolo:
      if (track != nullptr) track->strip.solo = command.flag != 0;
      // Looked up over all tracks, because clearing one solo does not mean that none is left: with
      // tracks 1 and 3 on solo, clearing 1 must keep this true.
      graph_->any_solo = std::any_of(graph_->tracks.begin(), graph_->tracks.end(),
                                     [](const TrackEntry& entry) { return entry.strip.solo; });
      break;
    case CommandKind::EffectParam:
      // word3 is tested before it is narrowed to 32 bits; otherwise 2^32 + 1 would end up as
      // parameter 1.
      if (track != nullptr && command.word2 < track->inserts.size() &&
          command.word3 <= std::numeric_limits<std::uint32_t>::max()) {
        if (auto& processor = track->inserts[command.word2].processor) {
          processor->set_param(static_cast<std::uint32_t>(command.word3), command.value);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace sound_app::engine
