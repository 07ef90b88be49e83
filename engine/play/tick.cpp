#include "engine/play/tick.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "document/unsaved_work.h"
#include "engine/play/active_document.h"
#include "engine/play/log_target.h"
#include "engine/play/output_setup.h"
#include "engine/play/playback_commands.h"
#include "engine/play/recording.h"
#include "texts/lookup.h"

namespace sound_app::editor::play {
namespace {

using namespace std::chrono_literals;
using Instant = std::chrono::steady_clock::time_point;

constexpr std::uint8_t kMasterStrip = 2;
constexpr std::uint8_t kTrackStrip = 0;
constexpr auto kPeakHold = 1500ms;
constexpr auto kEditMergeWindow = 600ms;
constexpr float kSilentLevel = 0.0001f;
constexpr double kSilentInputRate = 48000.0;
constexpr double kMaxSilence = 0.5;  // seconds a run feeds at most
constexpr double kEnvelopeSlotsPerSecond = 25.0;
constexpr std::size_t kMaxEnvelopeSlot = 1'080'000;  // twelve hours

// Time from `then` to `now`; none passed when the clock reads earlier.
std::chrono::nanoseconds since(Instant then, Instant now) {
  return now > then ? now - then : std::chrono::nanoseconds{0};
}

// Whether the player plays the active tab's own document in normal playback.
bool plays_active_document(const PlayState& state, PlayHost& host) {
  return !state.previewing && source_is_active_document(state, host);
}

// The peak pair of one strip, taken and cleared; (0, 0) for a strip the meters lack.
std::array<float, 2> take_peaks(Player& player, std::size_t strip) {
  const auto& meters = player.handle().meters();
  if (!meters || strip >= meters->peaks.size()) return {0.0f, 0.0f};
  return {meters->take_peak(strip, 0), meters->take_peak(strip, 1)};
}

std::optional<std::size_t> strip_index(const PlaySource& source, std::uint8_t kind,
                                       std::optional<std::uint64_t> id) {
  for (std::size_t i = 0; i < source.strips.size(); ++i) {
    const engine::StripRef& strip = source.strips[i];
    if (strip.kind == kind && (kind == kMasterStrip || strip.id == id)) return i;
  }
  return std::nullopt;
}

void stop_at_selection_end(PlayState& state, const PlayServices& services,
                           const document::DocumentTab& tab) {
  if (!sound_file_of(tab) || tab.view.selection_empty()) return;
  if (services.settings.preferences().loop_playback) return;
  if (state.play_position < tab.view.end) return;
  // A refused stop is tried again by the next run: the position stays past the end.
  stop_transport(*state.player);
  state.playing_document = false;
  state.play_position = tab.view.end;
}

void read_track_levels(PlayState& state, const document::DocumentTab& tab) {
  const auto* session = std::get_if<session::Session>(&tab.document().body);
  if (!session) return;
  Player& player = *state.player;
  for (const session::Track& track : session->tracks) {
    const auto strip = strip_index(*player.source, kTrackStrip, track.id);
    if (!strip) continue;
    const auto [left, right] = take_peaks(player, *strip);
    state.track_levels[track.id] = larger_level(left, right);
  }
}

void read_output_loudness(Player& player) {
  engine::OutputMeter& meter = player.meter;
  if (!meter.ring) return;
  const std::size_t count = meter.ring.waiting() / 2 * 2;
  meter.samples.resize(count);
  if (count == 0 || !meter.ring.read(meter.samples)) return;
  if (!meter.loudness) return;
  const std::size_t frames = count / 2;
  std::vector<std::vector<float>> planar(2, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    planar[0][i] = meter.samples[2 * i];
    planar[1][i] = meter.samples[2 * i + 1];
  }
  if (!meter.loudness->add_frames(planar, 0, frames)) return;
  player.momentary = meter.loudness->momentary();
  player.short_term = meter.loudness->short_term();
  player.integrated = meter.loudness->integrated();
}

void let_meters_fall(PlayState& state) {
  auto& level = state.master_level;
  if (level[0] > 0.0f || level[1] > 0.0f) {
    level[0] *= 0.5f;
    level[1] *= 0.5f;
    if (level[0] < kSilentLevel) level = {0.0f, 0.0f};
  }
  for (auto& [track, track_level] : state.track_levels) track_level *= 0.5f;
}

// A lost output ends the take and the player; the next play opens the output again.
bool drop_lost_output(PlayEditor editor) {
  const engine::StreamStatus* status = editor.state.player->stream_status();
  if (!status || !status->lost.load()) return false;
  finish_take(editor);
  ORV_LOG_WARN(kLogTarget, "the output device was lost");
  give_up_player(editor);
  return true;
}

void player_step(PlayState& state, PlayHost& host, PlayServices& services) {
  if (!state.player || drop_lost_output(PlayEditor{state, host, services})) {
    let_meters_fall(state);
    return;
  }
  Player& player = *state.player;
  player.pump();
  if (!player.status().playing.load()) {
    let_meters_fall(state);
    return;
  }
  const auto active = host.active_index();
  if (plays_active_document(state, host)) {
    state.play_position = player.to_document(player.status().position.load());
    stop_at_selection_end(state, services, host.tab(*active));
  }
  if (player.source && !player.source->strips.empty()) {
    const auto master = strip_index(*player.source, kMasterStrip, std::nullopt);
    state.master_level = master ? take_peaks(player, *master) : std::array<float, 2>{0.0f, 0.0f};
  }
  if (active && player.source) read_track_levels(state, host.tab(*active));
  read_output_loudness(player);
}

float take_level(std::atomic<std::uint32_t>& peak) {
  return std::bit_cast<float>(peak.exchange(0));
}

// Silence for a take without an input device, so that it grows in time.
void feed_silence(RecordingTake& take, Instant now) {
  if (!take.silent_clock || !take.silent_input) return;
  const double seconds = std::min(std::chrono::duration<double>(since(*take.silent_clock, now)).count(), kMaxSilence);
  take.silent_clock = now;
  const std::vector<float> silence(static_cast<std::size_t>(kSilentInputRate * seconds), 0.0f);
  if (!silence.empty()) take.silent_input->push_input(silence.data(), silence.size());
}

void follow_capture(PlayState& state, RecordingTake& take, Instant now) {
  state.input_level = {take_level(take.capture->peak_left), take_level(take.capture->peak_right)};
  if (!take.capture->active.load()) return;
  if (!take.capture_start) take.capture_start.emplace(now, state.play_position);
  const float level = larger_level(state.input_level[0], state.input_level[1]);
  take.peak = larger_level(take.peak, level);
  const double seconds = std::chrono::duration<double>(since(take.capture_start->first, now)).count();
  const auto slot = std::min<std::size_t>(static_cast<std::size_t>(seconds * kEnvelopeSlotsPerSecond), kMaxEnvelopeSlot);
  if (take.envelope.size() < slot + 1) take.envelope.resize(slot + 1, level);
  take.envelope.back() = larger_level(take.envelope.back(), level);
}

// Whether the take must end now: its writer stopped, its input was lost, or a
// punched take passed its punch end by half a second.
void end_take_when_due(PlayEditor editor) {
  RecordingTake& take = *editor.state.take;
  if (take.capture->closed.load()) {
    finish_take(editor);
    editor.services.notices.plain(l10n::texts<l10n::EditorTexts>().recording_stopped_early);
    return;
  }
  if (take.input && take.input->status && take.input->status->lost.load()) {
    finish_take(editor);
    return;
  }
  const auto active = editor.host.active_index();
  if (take.target != TakeTarget::PunchedTrack || !active) return;
  const std::uint32_t rate = editor.host.tab(*active).sample_rate();
  if (editor.state.play_position >= take.punch.second + rate / 2) finish_take(editor);
}

void watch_take(PlayEditor editor, Instant now) {
  if (!editor.state.take) return;
  feed_silence(*editor.state.take, now);
  follow_capture(editor.state, *editor.state.take, now);
  log_input_errors(*editor.state.take);
  end_take_when_due(editor);
}

void hold_master_peak(PlayState& state, Instant now) {
  if (now < state.peak_hold_at) return;
  const float current = larger_level(state.master_level[0], state.master_level[1]);
  if (current >= state.peak_hold || now - state.peak_hold_at > kPeakHold) {
    state.peak_hold = current;
    state.peak_hold_at = now;
  }
}

// Whether the meters still show a level that the ticks let fall.
bool meters_falling(const PlayState& state) {
  if (state.master_level[0] > 0.0f || state.master_level[1] > 0.0f || state.peak_hold > 0.0f) return true;
  return std::ranges::any_of(state.track_levels, [](const auto& entry) { return entry.second > 0.0f; });
}

// The view follows the playhead while a player or a take exists; a paused or stopped player moves
// nothing, so the window is drawn again only when the view scrolled, the position moves or the
// meters fall, and an idle window draws no frames.
void follow_play_position(PlayState& state, PlayHost& host) {
  if (!state.player && !state.take) return;
  bool scrolled = false;
  if (plays_active_document(state, host)) {
    const std::size_t active = *host.active_index();
    const double before = host.scroll(active).start;
    scroll_to_show(host, active, static_cast<double>(state.play_position));
    scrolled = host.scroll(active).start != before;
  }
  const bool moving = state.take || state.player->status().playing.load();
  if (moving || scrolled || meters_falling(state)) host.redraw();
}

// A take that records is unsaved work too: a quit from outside then goes through the review,
// which finishes the take first.
void journal_run(PlayHost& host, JournalPass& journal, Instant now, bool recording) {
  bool unsaved = recording;
  for (std::size_t i = 0; i < host.tab_count(); ++i) {
    document::DocumentTab& tab = host.tab(i);
    unsaved = unsaved || (!tab.history.clean() && !host.given_up(i));
    auto& merge_from = tab.history.last_edit_at;
    if (merge_from && since(*merge_from, now) >= kEditMergeWindow) merge_from.reset();
  }
  document::UNSAVED_WORK.store(unsaved);
  if (host.drag_in_progress()) return;
  journal.run();
}

}  // namespace

float larger_level(float a, float b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

void tick(PlayState& state, PlayHost& host, PlayServices& services, JournalPass& journal,
          bool journal_run_due) {
  const Instant now = services.clock.monotonic_now();
  set_click_track(state, services);
  player_step(state, host, services);
  hold_master_peak(state, now);
  watch_take(PlayEditor{state, host, services}, now);
  follow_play_position(state, host);
  if (journal_run_due) journal_run(host, journal, now, state.take.has_value());
}

}  // namespace sound_app::editor::play
