/*
 * Words the error for a tool call without an open window.
 */
#include "ai_connect/call_checks.h"

namespace sound_app::ai {

ai_connect::ToolError window_not_open() {
  return {ai_connect::ToolErrorCode::Failed, "The app's window is not open."};
}

}  // namespace sound_app::ai
