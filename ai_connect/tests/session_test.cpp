/*
 * Drives an AI Connect session through LiveSession and checks what turning it on and off does to
 * its files, its connection list and the calls it has taken in. Calls arrive in two ways: as
 * frames over a greeted connection, answered on that connection, or through hand_over, which
 * returns the receiver for the reply. Several effects of socket traffic show up only after the app
 * has run, so the tests wait for them with pump_until before they look at the session.
 */
#include "ai_connect/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai_connect/tests/live_session.h"
#include "ai_connect/tests/tool_tabs.h"
#include "base/testing/captured_log.h"
#include "actions/action_types.h"
#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"
#include "ui/test/input.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolReply;
using ::testing::Contains;
using testing::LiveSession;

// Replies are compared whole, so the wording counts as well as the code.
const ToolReply kOff = ToolError{ToolErrorCode::Off, "AI Connect was turned off in the app. Ask the user to turn it on again."};

// Keeps the list's order, so a comparison with {1, 2} checks the order as well as the ids.
std::vector<std::uint64_t> connection_ids(const shell::ai::Session& session) {
  std::vector<std::uint64_t> ids;
  for (const auto& entry : session.connections) ids.push_back(entry.id);
  return ids;
}

// Asking for AI Connect to be on must not create the missing session as a side effect.
TEST(AiSession, WithoutASessionNothingIsOnAndNothingStarts) {
  testing::DataHome home;
  ui::test::Harness harness;
  shell::ai::with_session(true, harness.app());
  EXPECT_FALSE(shell::ai::is_on(harness.app()));
  EXPECT_FALSE(shell::ai::session_exists(harness.app()));
}

TEST(AiSession, TurningOnListensAndTurningOffRemovesBothFiles) {
  base::testing::CapturedLog log;
  LiveSession live;
  EXPECT_TRUE(shell::ai::session_exists(live.app()));
  EXPECT_FALSE(shell::ai::is_on(live.app()));

  live.turn(true);
  EXPECT_TRUE(shell::ai::is_on(live.app()));
  EXPECT_TRUE(std::filesystem::exists(live.paths().socket_file));
  EXPECT_TRUE(std::filesystem::exists(live.paths().secret_file));
  live.turn(true);  // on while on: the same server

  live.turn(false);
  EXPECT_FALSE(shell::ai::is_on(live.app()));
  EXPECT_TRUE(shell::ai::session_exists(live.app()));
  EXPECT_FALSE(std::filesystem::exists(live.paths().socket_file));
  EXPECT_FALSE(std::filesystem::exists(live.paths().secret_file));
  // The log is compared whole: three calls to turn leave two lines, so turning on while already on
  // must log nothing.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[INFO shell::ai] AI Connect: on", "[INFO shell::ai] AI Connect: off"}));
}

// The action carries no wanted state; the same one is sent twice, and the state it meets decides
// the outcome.
TEST(AiSession, TheToggleActionTurnsAiConnectOnAndOff) {
  LiveSession live;
  ui::Window& window = live.harness.window();
  EXPECT_TRUE(ui::dispatch_action(window, live.app(), shell::ToggleAiConnect()));
  EXPECT_TRUE(shell::ai::is_on(live.app()));
  EXPECT_TRUE(ui::dispatch_action(window, live.app(), shell::ToggleAiConnect()));
  EXPECT_FALSE(shell::ai::is_on(live.app()));
}

TEST(AiSession, AnotherCopyListeningKeepsItsFilesAndTheStartFails) {
  base::testing::CapturedLog log(base::log::Level::Warn);
  LiveSession live;
  LiveSession other_copy;  // the same data folder
  other_copy.turn(true);
  // Read before the failing start, to show afterwards that the start did not replace the secret
  // the listening copy's clients need.
  const std::string secret = base::testing::read_file_text(live.paths().secret_file);

  live.turn(true);
  EXPECT_FALSE(shell::ai::is_on(live.app()));
  EXPECT_TRUE(live.session().start_failed);
  EXPECT_EQ(base::testing::read_file_text(live.paths().secret_file), secret);
  EXPECT_THAT(log.lines, Contains("[WARN shell::ai] AI Connect could not start: another copy of the app is listening"));

  // Once the other copy has stopped, the same session can start, and its success must clear the
  // mark left by the earlier failure.
  other_copy.turn(false);
  live.turn(true);
  EXPECT_TRUE(shell::ai::is_on(live.app()));
  EXPECT_FALSE(live.session().start_failed);
}

TEST(AiSession, ConnectionsAreListedPerBridgeAndIdsStartAgainWithEveryStart) {
  base::testing::CapturedLog log;
  LiveSession live;
  live.turn(true);
  const std::string first_secret = base::testing::read_file_text(live.paths().secret_file);
  base::File one = live.greeted("Claude");
  {
    base::File two = live.greeted("Claude");
    EXPECT_EQ(connection_ids(live.session()), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(*live.session().connections[1].client, "Claude");
  }
  // The second connection closed with the scope above. The session hears of that through the
  // server, so the list shrinks only after pumping, and the remaining connection keeps its id.
  EXPECT_TRUE(live.pump_until([&] { return live.session().connections.size() == 1; }));
  EXPECT_EQ(connection_ids(live.session()), std::vector<std::uint64_t>{1});
  EXPECT_THAT(log.lines, Contains("[INFO shell::ai] AI Connect: Claude connected"));

  // The first bridge still holds its end open here; turning off must empty the list without
  // waiting for it to leave.
  live.turn(false);
  EXPECT_TRUE(live.session().connections.empty());
  live.turn(true);
  EXPECT_NE(base::testing::read_file_text(live.paths().secret_file), first_secret);
  // Ids 1 and 2 were given out before the restart, and the new connection is 1 again, so an id
  // tells connections apart only within one start.
  base::File again = live.greeted("Codex");
  EXPECT_EQ(connection_ids(live.session()), std::vector<std::uint64_t>{1});
}

TEST(AiSession, TurningOffAnswersTheQueuedCallsInOrderAndDeniesTheOpenQuestion) {
  LiveSession live;
  live.editor->open.push_back(testing::silent_file_tab());
  live.editor->active = 0;
  live.turn(true);
  std::vector<base::Receiver<ToolReply>> replies;
  // The first call stops at a question to the user, which makes the three calls after it wait in
  // the queue.
  replies.push_back(live.hand_over(1, "select_range", R"({"start":0,"end":1})"));
  ASSERT_TRUE(live.session().approval.has_value());
  for (std::uint64_t id = 2; id <= 4; ++id) replies.push_back(live.hand_over(id, "add_marker", R"({"name":"m"})"));
  ASSERT_EQ(live.session().queue.size(), 3u);
  EXPECT_EQ(live.session().queue[0].call_id, 2u);
  (void)live.installed.session.update(live.app(), [](shell::ai::Session& s, ui::Context<shell::ai::Session>&) {
    // Set only now, with the question already open and the queue filled, so that its one effect
    // here is to show that turning off clears it.
    s.allow_changes_for_session = true;
  });

  live.turn(false);
  EXPECT_TRUE(live.session().queue.empty());
  EXPECT_FALSE(live.session().allow_changes_for_session);
  EXPECT_FALSE(ui::kit::has_open_dialog(live.harness.window()));
  // The call whose question was open is answered as a refusal by the user, while those still
  // queued, at indexes 1 to 3, get the reply that AI Connect is off.
  EXPECT_EQ(replies[0].try_receive(), (ToolReply{ToolError{ToolErrorCode::Denied, "The user did not allow this."}}));
  for (std::size_t i = 1; i < replies.size(); ++i) EXPECT_EQ(replies[i].try_receive(), kOff) << i;
  // No call may have reached the editor: there is no selection, and the tab's history still has
  // its single step.
  EXPECT_TRUE(live.editor->selections.empty());
  EXPECT_TRUE(live.editor->open[0].history.steps.size() == 1);
}

TEST(AiSession, TheActivityIsTheTitleOfTheToolBeingRun) {
  LiveSession live;
  live.editor->open.push_back(testing::silent_file_tab());
  live.editor->active = 0;
  live.turn(true);
  base::File bridge = live.greeted("Claude");
  live.call(bridge, 1, "cut_range", R"({"start":0,"end":1})");
  ASSERT_TRUE(live.pump_until([&] { return live.session().approval.has_value(); }));
  ASSERT_TRUE(live.session().activity.has_value());
  // The activity is already set while the call waits for the user's answer, and the session counts
  // as running during that wait.
  EXPECT_EQ(**live.session().activity, find_tool("cut_range")->title);
  EXPECT_TRUE(live.session().running);
}

// A call frame may carry null arguments; every tool reads them as an empty object, so those
// with required fields refuse as for a field left out.
TEST(AiSession, NullArgumentsFromTheSocketAreAnEmptyObjectForEveryTool) {
  const struct {
    std::string_view tool;
    std::string_view missing;  // the first required field; empty when there is none
  } cases[] = {
      {"app_status", ""},          {"list_tracks", ""},   {"list_clips", ""},
      {"list_markers", ""},        {"list_effects", ""},  {"get_loudness", ""},
      {"get_peaks", ""},           {"select_range", "start"}, {"apply_effect", "effect"},
      {"match_loudness", "target"}, {"cut_range", "start"}, {"add_marker", "name"},
      {"export_audio", ""},
  };
  // A tool added without a row here fails the test at once; a row whose name no tool has fails at
  // find_tool below.
  ASSERT_EQ(std::size(cases), TOOLS.size());
  LiveSession live;
  live.editor->open.push_back(testing::silent_file_tab());
  live.editor->active = 0;
  live.turn(true);
  base::File bridge = live.greeted("Claude");
  std::uint64_t id = 0;
  // The export asks the user first, and is denied.
  const auto deny_export = [&](const ToolSpec& tool) {
    // The other rows are answered without a question, so waiting for one would fail.
    if (tool.kind != ToolKind::Export) return;
    EXPECT_TRUE(live.pump_until([&] { return live.session().approval.has_value(); })) << tool.name;
    ui::test::click(live.harness, "ai-deny");
  };
  // Null over the socket; the empty object, the oracle, handed to the session directly (the
  // connection's rate limit allows fewer calls than twice the tools).
  const auto answer_to_null = [&](const ToolSpec& tool) {
    // Both ways of calling share one counter, so no id is used twice: the first row takes 1 and 2,
    // the thirteenth 25 and 26.
    live.call(bridge, ++id, std::string(tool.name), "null");
    // The question has to be answered before the reply is read, since the export's reply comes
    // only after it.
    deny_export(tool);
    return live.reply_on(bridge);
  };
  const auto answer_to_empty_object = [&](const ToolSpec& tool) {
    base::Receiver<ToolReply> reply = live.hand_over(++id, std::string(tool.name), "{}");
    deny_export(tool);
    std::optional<ToolReply> answered;
    // The condition stores the reply as it takes it, so the value that ended the wait is the one
    // returned. If none comes, the empty result differs from the socket's reply and the comparison
    // below fails too.
    EXPECT_TRUE(live.pump_until([&] { return (answered = reply.try_receive()).has_value(); })) << tool.name;
    return answered;
  };
  for (const auto& c : cases) {
    const ToolSpec* tool = find_tool(c.tool);
    ASSERT_NE(tool, nullptr) << c.tool;
    const std::optional<ToolReply> from_null = answer_to_null(*tool);
    ASSERT_TRUE(from_null.has_value()) << c.tool;
    EXPECT_EQ(from_null, answer_to_empty_object(*tool)) << c.tool;
    if (!c.missing.empty()) {
      // Comparing the two replies alone would pass if both were wrong in the same way, so the text
      // is checked as well: select_range must name `start`, though its calls also carry `end`.
      EXPECT_EQ(*from_null, (ToolReply{ToolError{ToolErrorCode::InvalidArguments,
                                                 fmt::format("Invalid arguments: missing field `{}`", c.missing)}}))
          << c.tool;
    }
  }
  // After all the rows the editor is unchanged, since the calls only read, were refused for a
  // missing field, or were denied.
  EXPECT_EQ(live.editor->open[0].history.steps.size(), 1u);
  EXPECT_TRUE(live.editor->selections.empty());
}

}  // namespace
}  // namespace sound_app::ai
