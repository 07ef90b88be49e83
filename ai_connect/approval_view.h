#pragma once

// The question put to the user before an assistant's change or export: a
// modal dialog of the editor window with the assistant's name, the question,
// the document and up to three answers. Names are shown as typed.

#include <memory>
#include <string>

#include "ai_connect/approval_decision.h"
#include "ai_connect/tools.h"
#include "ui/element.h"
#include "ui/kit/layers.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace shell::ai::approval {

struct ApprovalView {
  std::shared_ptr<const std::string> client;
  std::shared_ptr<const std::string> text;  // already shortened
  std::shared_ptr<const std::string> document;
  bool undoable = false;
  sound_app::ai::ToolKind kind = sound_app::ai::ToolKind::Change;
  DecisionSender decision;
  // The dialog that shows the view, once it is open.
  ui::kit::DialogHandle dialog;
};

// The view's elements; the buttons reach the view through `self` weakly.
ui::AnyElement render_approval(const std::shared_ptr<ApprovalView>& self, ui::ViewContext& cx);

// Opens the view as the window's modal dialog, 480 px wide: the kit's own
// gestures never dismiss it, and however it closes, its close hook denies (a
// denial after an answer changes nothing).
ui::kit::DialogHandle open_approval(ui::Window& window, ApprovalView view);

}  // namespace shell::ai::approval
