#include "ai_connect/tool_host.h"

#include <utility>

#include "ai_connect/approved_changes.h"
#include "ai_connect/current_tool_editor.h"

namespace sound_app::ai {

namespace {

class EditorToolHost final : public ToolHost {
 public:
  std::span<const ToolSpec> tools() const override { return TOOLS; }

  bool waiting_for_user(ui::App& app) const override {
    const std::optional<EditorInView> editor = find_tool_editor(app);
    return editor && window_shows_dialog(app, editor->window);
  }

  ToolOutcome run(const ToolSpec& tool, const base::json::Value& args, ui::App& app) override {
    const std::optional<EditorInView> editor = find_tool_editor(app);
    return run_ai_tool(tool, args, editor ? editor->editor.get() : nullptr);
  }

  // The change goes to the window and editor of now; when either has gone by
  // the time it runs, the pending reply is let go of unanswered.
  ApplyChange apply_action(ChangeAsk change, ui::App& app) override {
    const std::optional<EditorInView> editor = find_tool_editor(app);
    const ui::WindowHandle window = editor ? editor->window : ui::WindowHandle{};
    std::weak_ptr<ToolEditor> weak = editor ? editor->editor : nullptr;
    return [change = std::move(change), window, weak = std::move(weak)](PendingReply reply, ui::App& app) mutable {
      (void)app.update_window(window, [&](ui::Window&, ui::App&) {
        if (const std::shared_ptr<ToolEditor> alive = weak.lock()) {
          apply_approved_change(*alive, change.tab, std::move(change.request), reply);
        }
      });
    };
  }
};

}  // namespace

std::shared_ptr<ToolHost> editor_tool_host() { return std::make_shared<EditorToolHost>(); }

}  // namespace sound_app::ai
