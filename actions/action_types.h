#pragma once

// Every command of the program as a named action: the editor's `sound::` actions and the
// application-wide `shell::` ones. Their bodies are the listeners of the views and the app host.
//
// The lists are in registration order. Each type's `name()` is defined in action_types.cpp
// beside the load-time registrations, so that any use of an action type links them all in.

#include "actions/appearance.h"
#include "dsp/rack/rack_effect_id.h"
#include "ui/actions/action.h"

#include <string_view>

// A list entry may end with the action's documentation text.
#define ORV_ACTION_DOCUMENTATION(...) \
  __VA_OPT__(static constexpr std::string_view kDocumentation = __VA_ARGS__;)

#define ORV_UNIT_ACTION(ns, Type, ...)                             \
  struct Type final : ::ui::UnitAction<Type> {                     \
    static constexpr std::string_view kName = #ns "::" #Type;      \
    ORV_ACTION_DOCUMENTATION(__VA_ARGS__)                          \
    std::string_view name() const override;                        \
  };

#define ORV_PAYLOAD_ACTION(ns, Type, Payload, ...)                 \
  struct Type final : ::ui::PayloadAction<Type, Payload> {         \
    static constexpr std::string_view kName = #ns "::" #Type;      \
    ORV_ACTION_DOCUMENTATION(__VA_ARGS__)                          \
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
  PAYLOAD(OpenEffect, ::sound_app::dsp::RackEffectId,                                                \
          "Opens an effect's window (or adds it to the selected track).")                             \
  UNIT(Save) UNIT(SaveAs) UNIT(Export) UNIT(FileInfo) UNIT(NewSession) UNIT(ShowStart) UNIT(OpenDemo)  \
  UNIT(Open)

#define ORV_SHELL_ACTIONS(UNIT, PAYLOAD)                                                              \
  UNIT(CheckForUpdates) PAYLOAD(SetAppearance, ::sound_app::actions::Appearance)                     \
  UNIT(ContactSupport) UNIT(CloseDocument) UNIT(ToggleAiConnect) UNIT(AiConnectSettings) UNIT(Quit)  \
  UNIT(ShowAll) UNIT(Minimize) UNIT(ZoomWindow) UNIT(OpenSettings) UNIT(About) UNIT(Hide)            \
  UNIT(HideOthers)

#define ORV_SOUND_UNIT(...) ORV_UNIT_ACTION(sound, __VA_ARGS__)
#define ORV_SOUND_PAYLOAD(...) ORV_PAYLOAD_ACTION(sound, __VA_ARGS__)
#define ORV_SHELL_UNIT(...) ORV_UNIT_ACTION(shell, __VA_ARGS__)
#define ORV_SHELL_PAYLOAD(...) ORV_PAYLOAD_ACTION(shell, __VA_ARGS__)

namespace sound {
ORV_SOUND_ACTIONS(ORV_SOUND_UNIT, ORV_SOUND_PAYLOAD)
}  // namespace sound

namespace shell {
ORV_SHELL_ACTIONS(ORV_SHELL_UNIT, ORV_SHELL_PAYLOAD)
}  // namespace shell
