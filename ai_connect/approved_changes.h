#pragma once

// Carrying out a change the user allowed: each checks that the tab in view is
// still the one of the question, with the same document, makes the change as
// one undo step labelled as the assistant's and answers through the pending
// reply, at once or when the background work it starts has ended.

#include "ai_connect/change_tools.h"
#include "ai_connect/pending_reply.h"
#include "ai_connect/tool_editor.h"

namespace sound_app::ai {

void apply_approved_change(ToolEditor& editor, const TabIdentity& target, ChangeRequest request,
                           const PendingReply& reply);

}  // namespace sound_app::ai
