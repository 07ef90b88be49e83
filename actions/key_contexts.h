#pragma once

// The editor's key contexts: a binding in SoundEditor works anywhere in the editor, one in
// SoundArea only while the focus is inside the document area.

#include <string_view>

namespace sound_app::actions {

inline constexpr std::string_view kSoundEditorContext = "SoundEditor";
inline constexpr std::string_view kSoundAreaContext = "SoundArea";

}  // namespace sound_app::actions
