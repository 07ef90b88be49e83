#include "ai_connect/tool_host.h"

#include <optional>
#include <utility>

#include "ai_connect/approved_changes.h"
#include "ai_connect/current_tool_editor.h"

namespace sound_app::ai {

namespace {

class EditorToolHost final : public ToolHost {
 public:
  std::span<const ToolSpec> tools() const override { return TOOLS; }

  bool waiting_for_user(ui::App& app) const override {
    const std::optional<CurrentToolEditor> editor = find_tool_editor(app);
    return editor && window_shows_dialog(app, editor->window);
  }

  // The tool runs inside an update of the editor's entity; without a window or
  // with its editor released, it answers that no window is open.
  ToolOutcome run(const ToolSpec& tool, const base::json::Value& args, ui::App& app) override {
    std::optional<ToolOutcome> outcome;
    if (const std::optional<CurrentToolEditor> editor = find_tool_editor(app)) {
      (void)editor->update(app, [&](ToolEditor& in_view) { outcome = run_ai_tool(tool, args, &in_view); });
    }
    return outcome ? std::move(*outcome) : run_ai_tool(tool, args, nullptr);
  }

  // The change goes to the window and editor of now, inside an update of the
  // editor's entity; when either has gone by the time it runs, the pending
  // reply is let go of unanswered.
  ApplyChange apply_action(ChangeAsk change, ui::App& app) override {
    return [change = std::move(change), editor = find_tool_editor(app)](PendingReply reply, ui::App& app) mutable {
      if (!editor) return;
      (void)app.update_window(editor->window, [&](ui::Window&, ui::App&) {
        (void)editor->update(app, [&](ToolEditor& in_view) {
          apply_approved_change(in_view, change.tab, std::move(change.request), reply);
        });
      });
    };
  }
};

}  // namespace

std::shared_ptr<ToolHost> editor_tool_host() { return std::make_shared<EditorToolHost>(); }

}  // namespace sound_app::ai
