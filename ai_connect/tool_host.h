#pragma once

// How the AI Connect session reaches the tools: the table, whether the editor
// window waits for the user in a dialog, running one call, and the action that
// carries out an allowed change on the editor window the call ran on.

#include <functional>
#include <memory>
#include <span>

#include "ai_connect/pending_reply.h"
#include "ai_connect/tool_dispatch.h"
#include "ai_connect/tools.h"
#include "base/json/value.h"
#include "ui/app.h"

namespace sound_app::ai {

// Run once with the call's pending reply; dropping it uncalled changes nothing.
using ApplyChange = std::move_only_function<void(PendingReply, ui::App&)>;

class ToolHost {
 public:
  virtual ~ToolHost() = default;
  virtual std::span<const ToolSpec> tools() const = 0;
  // Whether the editor window shows a dialog still open; false without a window.
  virtual bool waiting_for_user(ui::App& app) const = 0;
  virtual ToolOutcome run(const ToolSpec& tool, const base::json::Value& args, ui::App& app) = 0;
  // The apply action of a change worked out on the editor window in view now.
  virtual ApplyChange apply_action(ChangeAsk change, ui::App& app) = 0;
};

// The application's tool host, on the editor window of `CurrentToolEditor`.
std::shared_ptr<ToolHost> editor_tool_host();

}  // namespace sound_app::ai
