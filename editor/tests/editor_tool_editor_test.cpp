// The editor as the assistant's tools reach it: through the current tool editor, each call an
// update of the editor's entity.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ai_connect/current_tool_editor.h"
#include "ai_connect/query_tools.h"
#include "ai_connect/tools.h"
#include "editor/editor_tool_editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Runs `work` on the tool editor in view; false when there is none.
bool with_tool_editor(EditorFixture& f, const ai::ToolEditorWork& work) {
  // The result is false both when no tool editor is current and when `update` reports that the
  // work did not run, as it does for an editor that has been released.
  const auto current = ai::find_tool_editor(f.h.app());
  return current && current->update(f.h.app(), work);
}

TEST(EditorToolEditorTest, AppStatusListsTheOpenFileAndSession) {
  EditorFixture f;
  f.open(file_tab(480, "<b>voice</b>.wav"));
  f.open(session_tab(2, "show.zsound"));
  // The tools get a weak handle only, so being the current tool editor does not keep an editor
  // alive.
  set_current_tool_editor(f.h.app(), f.read().window, f.editor.downgrade());
  std::string text;
  std::string data;
  ASSERT_TRUE(with_tool_editor(f, [&](ai::ToolEditor& tools) {
    const ai::QueryOutcome outcome = ai::run_query_tool(*ai::find_tool("app_status"), base::json::Value::object(), &tools);
    const auto& output = std::get<ai_connect::ToolOutput>(outcome);
    // Text and data are copied out because the outcome lives only inside this callback, while the
    // checks come after it.
    text = output.text;
    if (output.data) data = output.data->text().value_or("");
  }));
  EXPECT_EQ(text, "2 documents open.");
  // The name appears in the data with its angle brackets unchanged, so it is passed on as plain
  // text and not as markup.
  EXPECT_NE(data.find(R"("name":"<b>voice</b>.wav","kind":"file")"), std::string::npos) << data;
  EXPECT_NE(data.find(R"("name":"show.zsound","kind":"session")"), std::string::npos) << data;
}

TEST(EditorToolEditorTest, ChangesReachTheEditorAndAnEmptyChainChangesNothing) {
  EditorFixture f;
  f.open(file_tab(48000));
  set_current_tool_editor(f.h.app(), f.read().window, f.editor.downgrade());
  std::optional<ai::ProcessingOutcome> outcome;
  ASSERT_TRUE(with_tool_editor(f, [&](ai::ToolEditor& tools) {
    tools.set_selection(100, 200);
    tools.show_notice("<i>done</i>", false);
    // Both lists are empty, so there is nothing to process. The outcome arrives through the
    // callback, which writes to a local that must still exist when `settle` runs.
    tools.start_processing_job(f.tab(0).id, {}, {}, "Fix", [&](ai::ProcessingOutcome o) { outcome = std::move(o); });
  }));
  // Selection and notice are checked before `settle`: they take effect within the call, unlike the
  // outcome of the job.
  EXPECT_EQ(f.tab(0).view.start, 100u);
  EXPECT_EQ(f.tab(0).view.end, 200u);
  EXPECT_EQ(f.notice_texts().back(), "<i>done</i>");
  f.settle();
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(std::holds_alternative<ai::NothingChanged>(*outcome));
}

TEST(EditorToolEditorTest, AReleasedEditorRunsNoWork) {
  EditorFixture f;
  ui::Entity<Editor> gone = f.h.app().new_entity<Editor>();
  set_current_tool_editor(f.h.app(), f.read().window, gone.downgrade());
  // This was the one strong handle to the second editor. The current tool editor still points to
  // it weakly, and `update` must notice that and refuse to run the work.
  gone = {};
  bool ran = false;
  EXPECT_FALSE(with_tool_editor(f, [&](ai::ToolEditor&) { ran = true; }));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace sound_app::editor
