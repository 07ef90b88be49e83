/*
 * Runs tools through the host that reaches the editor by way of the UI, and checks that queries
 * and approved changes happen inside updates of the editor entity. EditorWindow sets up a rendered
 * window, a scripted editor and the entity that joins them. A change takes two steps, first the
 * question from run and then the action from apply_action, and the tests step in between the two
 * to take the editor or window away.
 */
#include "ai_connect/tool_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ai_connect/tests/scripted_editor_entity.h"
#include "ai_connect/tests/tool_tabs.h"
#include "base/json/parse.h"
#include "texts/lookup.h"
#include "texts/tests/language_guard.h"
#include "ui/test/harness.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using ai_connect::ToolReply;

// The answer to a new call once the editor or its window is gone. Both constants are ToolReply
// values so that they compare directly with what a call returns.
const ToolReply kNoWindow = ToolError{ToolErrorCode::Failed, "The app's window is not open."};
const ToolReply kCancelled = ToolError{ToolErrorCode::Cancelled, "The user closed it without finishing."};

// The editor window over a scripted editor holding one file, with the tool host on it.
struct EditorWindow {
  // The window is rendered before the entity is made, since the entity needs the window's handle.
  EditorWindow() {
    l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
    harness.render([](ui::ViewContext&) { return ui::div().id("editor").size_full().into_any_element(); });
    editor->open.push_back(testing::silent_file_tab());
    editor->active = 0;
    entity = testing::make_current_tool_editor(app(), harness.window().handle(), editor);
  }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  ui::App& app() { return harness.app(); }

  ToolOutcome run(std::string_view tool, std::string_view args) {
    return host->run(*find_tool(tool), *base::json::parse(args), app());
  }

  // Runs the apply action of the change that select_range asks for, after `meanwhile`;
  // what arrived at the call's end, if anything.
  std::optional<ToolReply> apply_selection(const std::function<void()>& meanwhile) {
    ToolOutcome outcome = run("select_range", R"({"start":1,"end":2})");
    EXPECT_TRUE(std::holds_alternative<ChangeAsk>(outcome));
    // EXPECT_TRUE only records a failure and goes on, and ASSERT can't be used in a function that
    // returns a value. Without this second check std::get would throw.
    if (!std::holds_alternative<ChangeAsk>(outcome)) return std::nullopt;
    ApplyChange apply = host->apply_action(std::get<ChangeAsk>(std::move(outcome)), app());
    meanwhile();
    auto [sender, replies] = base::make_channel<ToolReply>();
    apply(PendingReply(std::move(sender)), app());
    // Destroys the action and all it still holds before the channel is read. try_receive does not
    // wait, so a reply sent on letting go must already be there.
    apply = nullptr;
    return replies.try_receive();
  }

  // Counts the updates the tools caused, which shows whether a call went through the entity.
  int tool_updates() { return entity.read(app()).tool_updates; }

  l10n::testing::UiLanguageGuard language;
  // Members are destroyed in reverse order, so the entity handle is released before the harness
  // that owns its app.
  ui::test::Harness harness;
  std::shared_ptr<testing::FakeToolEditor> editor = std::make_shared<testing::FakeToolEditor>();
  ui::Entity<testing::ScriptedEditorEntity> entity;
  std::shared_ptr<ToolHost> host = editor_tool_host();
};

TEST(EditorToolHost, QueriesAndApprovedChangesRunInsideAnUpdateOfTheEditorEntity) {
  EditorWindow window;
  // What the editor had selected each time the entity told its observers.
  std::vector<std::size_t> selections_seen;
  const ui::Subscription watching = window.app().observe(window.entity.id(), [&](ui::App&) {
    // Records how many selections existed at the moment of the notice, which shows whether
    // observers hear of a change after it was made.
    selections_seen.push_back(window.editor->selections.size());
    return true;
  });

  EXPECT_TRUE(std::holds_alternative<ToolOutput>(window.run("list_markers", "{}")));
  EXPECT_EQ(window.tool_updates(), 1);
  EXPECT_EQ(selections_seen, std::vector<std::size_t>{0});

  EXPECT_EQ(window.apply_selection([] {}), (ToolReply{ToolOutput{"Selected.", std::nullopt, std::nullopt}}));
  // Seconds 1 to 2 at 48 kHz are frames 48'000 to 96'000.
  EXPECT_EQ(window.editor->selections, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{48'000, 96'000}}));
  EXPECT_EQ(window.tool_updates(), 3);  // the list, the question, the change
  // The query and the question each notify with nothing selected yet; the third notice comes when
  // the selection is already in place.
  EXPECT_EQ(selections_seen, (std::vector<std::size_t>{0, 0, 1}));
}

TEST(EditorToolHost, AGoneEditorOrWindowIsNoWindowAndLetsTheApprovedChangeGoUnanswered) {
  const struct {
    std::string_view name;
    void (*go)(EditorWindow&);
  } cases[] = {
      {"editor released", [](EditorWindow& w) { w.entity = {}; }},
      {"window closed",
       [](EditorWindow& w) {
         // Closing is followed by running the app until idle, so that the window is really gone
         // before the change is applied.
         w.harness.window().close();
         w.harness.run_until_idle();
       }},
  };
  // Each case takes its window apart, so each needs a new one.
  for (const auto& c : cases) {
    EditorWindow window;
    // The editor goes after the question but before the change is applied. That call ends as
    // cancelled and selects nothing, while a call started afterwards is told that the window is
    // not open.
    EXPECT_EQ(window.apply_selection([&] { c.go(window); }), kCancelled) << c.name;
    EXPECT_TRUE(window.editor->selections.empty()) << c.name;
    const ToolOutcome after = window.run("list_markers", "{}");
    ASSERT_TRUE(std::holds_alternative<ToolError>(after)) << c.name;
    EXPECT_EQ(ToolReply(std::get<ToolError>(after)), kNoWindow) << c.name;
  }
}

}  // namespace
}  // namespace sound_app::ai
