#pragma once

// Every command of the program as a named action: the editor's `sound::` actions and the
// application-wide `shell::` ones. Their bodies are the listeners of the views and the app host.

#include "ui/actions/action.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sound_app::app {

// Stand-ins until the rack vocabulary and the preferences land: one byte each.
using RackEffectId = std::uint8_t;
enum class Appearance : std::uint8_t { System = 0, Light = 1, Dark = 2 };

// The names of the catalogue's actions in registration order.
const std::vector<std::string_view>& sound_action_names();
const std::vector<std::string_view>& shell_action_names();

}  // namespace sound_app::app

// `name()` is defined beside the registrations, so that any use of an action type links them in.
// A list entry may end with the action's documentation text.
#define ORV_CATALOGUE_DOCUMENTATION(...) \
  __VA_OPT__(static constexpr std::string_view kDocumentation = __VA_ARGS__;)

#define ORV_CATALOGUE_UNIT_ACTION(ns, Type, ...)                   \
  struct Type final : ::ui::UnitAction<Type> {                     \
    static constexpr std::string_view kName = #ns "::" #Type;      \
    ORV_CATALOGUE_DOCUMENTATION(__VA_ARGS__)                       \
    std::string_view name() const override;                        \
  };

#define ORV_CATALOGUE_PAYLOAD_ACTION(ns, Type, Payload, ...)       \
  struct Type final : ::ui::PayloadAction<Type, Payload> {         \
    static constexpr std::string_view kName = #ns "::" #Type;      \
    ORV_CATALOGUE_DOCUMENTATION(__VA_ARGS__)                       \
    using PayloadAction::PayloadAction;                            \
    std::string_view name() const override;                        \
  };

#define ORV_SOUND_ACTIONS(UNIT, PAYLOAD)                                                              \
  UNIT(Batch) UNIT(Undo) UNIT(Redo) UNIT(Cut) UNIT(Copy) UNIT(Generate) UNIT(Convert) UNIT(Record)   \
  UNIT(MixToFile) UNIT(Paste) UNIT(InsertSilence) UNIT(SelectAll) UNIT(Deselect) UNIT(AddMarker)     \
  UNIT(MixPaste) UNIT(Delete) UNIT(Crop) UNIT(Silence) UNIT(ImportMarkers) UNIT(Analyze)             \
  UNIT(PlayPause) UNIT(Stop) UNIT(NewFile) UNIT(Transcribe) UNIT(ExportMarkers) UNIT(CaptureNoise)   \
  UNIT(FixRecording) UNIT(GoStart) UNIT(GoEnd) UNIT(ToggleMetronome) UNIT(ZoomIn) UNIT(ZoomOut)      \
  UNIT(Back) UNIT(Forward) UNIT(ToggleLoop) UNIT(TogglePunch) UNIT(ZoomSelection) UNIT(ZoomAll)      \
  UNIT(AddTrack) UNIT(InsertAudio) UNIT(Split) UNIT(ToggleSnap) UNIT(ToggleSpectrum) UNIT(WaveView)  \
  UNIT(MixView) UNIT(ToggleRipple) UNIT(ToggleMode) UNIT(TogglePanels) UNIT(Cancel)                  \
  PAYLOAD(OpenEffect, ::sound_app::app::RackEffectId,                                                \
          "Opens an effect's window (or adds it to the selected track).")                             \
  UNIT(Save) UNIT(SaveAs) UNIT(Export) UNIT(FileInfo) UNIT(NewSession) UNIT(ShowStart) UNIT(OpenDemo)  \
  UNIT(Open)

#define ORV_SHELL_ACTIONS(UNIT, PAYLOAD)                                                              \
  UNIT(CheckForUpdates) PAYLOAD(SetAppearance, ::sound_app::app::Appearance) UNIT(ContactSupport)    \
  UNIT(CloseDocument) UNIT(ToggleAiConnect) UNIT(AiConnectSettings) UNIT(Quit) UNIT(ShowAll)         \
  UNIT(Minimize) UNIT(ZoomWindow) UNIT(OpenSettings) UNIT(About) UNIT(Hide) UNIT(HideOthers)

#define ORV_SOUND_UNIT(...) ORV_CATALOGUE_UNIT_ACTION(sound, __VA_ARGS__)
#define ORV_SOUND_PAYLOAD(...) ORV_CATALOGUE_PAYLOAD_ACTION(sound, __VA_ARGS__)
#define ORV_SHELL_UNIT(...) ORV_CATALOGUE_UNIT_ACTION(shell, __VA_ARGS__)
#define ORV_SHELL_PAYLOAD(...) ORV_CATALOGUE_PAYLOAD_ACTION(shell, __VA_ARGS__)

namespace sound {
ORV_SOUND_ACTIONS(ORV_SOUND_UNIT, ORV_SOUND_PAYLOAD)
}  // namespace sound

namespace shell {
ORV_SHELL_ACTIONS(ORV_SHELL_UNIT, ORV_SHELL_PAYLOAD)
}  // namespace shell
