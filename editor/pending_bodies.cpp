// The editor's operations whose bodies come with later work: each says so in the debug log and
// changes nothing. Each body that lands replaces its line here.

#include <string_view>

#include "base/log.h"
#include "editor/editor.h"

namespace sound_app::editor {
namespace {

void not_built_yet(std::string_view operation) {
  ORV_LOG_DEBUG("sound_app::editor", "{} is not part of this build yet", operation);
}

}  // namespace

void Editor::start_transcription(EditorContext&) { not_built_yet("start_transcription"); }

}  // namespace sound_app::editor
