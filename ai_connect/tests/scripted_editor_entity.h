#pragma once

// The editor entity of an editor window as the tools reach it, over a scripted
// editor: the tools' work runs inside an update of the entity, which tells the
// entity's observers, as the editor window's own adapter does.

#include <memory>
#include <utility>

#include "ai_connect/current_tool_editor.h"
#include "ai_connect/tests/fake_tool_editor.h"
#include "ui/app.h"

namespace sound_app::ai::testing {

struct ScriptedEditorEntity {
  std::shared_ptr<FakeToolEditor> editor;
  int tool_updates = 0;  // the updates the tools' work ran in
};

// A new entity over `editor`, made the editor in view of `window`; the tools
// reach the editor for as long as the entity is kept.
inline ui::Entity<ScriptedEditorEntity> make_current_tool_editor(ui::App& app, ui::WindowHandle window,
                                                                 std::shared_ptr<FakeToolEditor> editor) {
  ui::Entity<ScriptedEditorEntity> entity = app.new_entity<ScriptedEditorEntity>(std::move(editor));
  set_current_tool_editor(app, window, entity.downgrade(),
                          [](ScriptedEditorEntity& value, ui::Context<ScriptedEditorEntity>& cx) -> ToolEditor& {
                            ++value.tool_updates;
                            cx.notify();
                            return *value.editor;
                          });
  return entity;
}

}  // namespace sound_app::ai::testing
