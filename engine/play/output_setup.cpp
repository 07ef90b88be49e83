/*
 * Creates the Player that the play module works through and keeps its click track in line with the
 * metronome preferences. An existing player is kept as it is; a new one runs on a private engine
 * or on a device stream and gets its click track at once. What the engine last accepted is held in
 * sent_click, which decides whether a later call has anything to send.
 */
#include "engine/play/output_setup.h"

#include <cstdlib>

#include "base/log.h"
#include "engine/engine_pair.h"
#include "engine/play/log_target.h"
#include "texts/lookup.h"

namespace sound_app::editor::play {
namespace {

constexpr std::uint32_t kOwnEngineRate = 48000;
constexpr std::uint64_t kOwnEngineBlock = 1024;
constexpr float kClickVolume = 0.5f;

bool no_audio_requested() { return std::getenv("SOUND_NO_AUDIO") != nullptr; }

}  // namespace

bool ensure_output_stream(PlayState& state, PlayServices& services) {
  if (state.player) return true;
  const PlayPreferences preferences = services.settings.preferences();
  const auto device = services.settings.audio_device_choices(preferences.output, engine::Direction::Output);
  if (no_audio_requested()) {
    state.player.emplace(engine::create_engine(kOwnEngineRate, kOwnEngineBlock), services.clock);
  } else {
    auto output = engine::open_output_stream(services.devices, device);
    if (!output) {
      ORV_LOG_WARN(kLogTarget, "no output device: {}", output.error().message());
      services.notices.error(l10n::texts<l10n::EditorTexts>().output_failed);
      return false;
    }
    state.player.emplace(std::move(*output), services.clock);
  }
  // A refused click track does not count as a failure here: the player exists, so the caller still
  // gets true.
  set_click_track(state, services);
  return true;
}

void set_click_track(PlayState& state, PlayServices& services) {
  const PlayPreferences preferences = services.settings.preferences();
  if (!state.player) return;
  Player& player = *state.player;
  std::optional<engine::ClickSettings> wanted;
  if (preferences.metronome) {
    wanted = engine::ClickSettings{.tempo = static_cast<float>(preferences.tempo),
                                   .volume = kClickVolume,
                                   .beats_per_bar = preferences.beats_per_bar};
    const auto& sent = player.sent_click;
    if (sent && sent->tempo == wanted->tempo && sent->beats_per_bar == wanted->beats_per_bar &&
        sent->volume == kClickVolume) {
      return;
    }
  } else if (!player.sent_click) {
    return;
  }
  // Switching off still takes a complete command, so the preferences fill in tempo, volume and bar
  // while the first argument is false.
  const engine::ClickSettings settings = wanted.value_or(engine::ClickSettings{
      .tempo = static_cast<float>(preferences.tempo), .volume = kClickVolume,
      .beats_per_bar = preferences.beats_per_bar});
  auto sent = player.send(engine::metronome_command(wanted.has_value(), settings.tempo,
                                                    settings.volume, settings.beats_per_bar));
  if (!sent) {
    ORV_LOG_WARN(kLogTarget, "the click track could not be set: {}", sent.error().message());
    return;
  }
  // Stored only after an accepted send; switching off stores none, so the next call with the
  // metronome still off returns early.
  player.sent_click = wanted;
}

}  // namespace sound_app::editor::play
