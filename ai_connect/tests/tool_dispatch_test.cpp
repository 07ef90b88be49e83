/*
 * Sends tools through run_ai_tool and checks what kind of outcome comes back with no editor, no
 * document, an open sound file and an open session. Each outcome is reduced to a short word by
 * kind_of, so a table can state the expected answers side by side. Nothing here applies a change
 * that a tool asks for, so the same fake editors can serve every row.
 */
#include "ai_connect/tool_dispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai_connect/tests/fake_tool_editor.h"
#include "base/json/parse.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using document::DocumentTab;

// Two seconds of mono silence: 96'000 frames at 48 kHz. The 0 to 1 second ranges in the table
// therefore lie inside the file.
DocumentTab file_tab() {
  auto audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 96'000));
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>()}};
  return DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "a.wav", {});
}

// The track's id must be 1, since the apply_effect row names track 1.
DocumentTab session_tab() {
  session::Session s = session::Session::create(48000);
  session::Track track;
  track.id = 1;
  s.tracks.push_back(track);
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  return DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s", {});
}

// "done", "ask", "later" or the refusal's code.
std::string kind_of(const ToolOutcome& outcome) {
  // Goes by position in the variant, so the cases depend on the order of ToolOutcome's
  // alternatives. Two of them count alike as "later". Whatever is left must be a ToolError, or
  // std::get throws.
  switch (outcome.index()) {
    case 0: return "done";
    case 1: return "ask";
    case 2:
    case 3: return "later";
    default: return std::string(ai_connect::code_name(std::get<ToolError>(outcome).code));
  }
}

TEST(ToolDispatch, EveryToolInEverySituation) {
  // Valid arguments for each tool, so that only the situation decides.
  const struct {
    std::string_view tool;
    std::string_view args;
    // The expected outcome with no document open, with the file active and with the session
    // active.
    std::string_view no_tab, file, session;
  } rows[] = {
      {"app_status", "{}", "done", "done", "done"},
      {"list_tracks", "{}", "no_document", "invalid_arguments", "done"},
      {"list_clips", "{}", "no_document", "invalid_arguments", "done"},
      {"list_markers", "{}", "no_document", "done", "done"},
      {"list_effects", "{}", "done", "done", "done"},
      {"get_loudness", "{}", "no_document", "later", "later"},
      {"get_peaks", R"({"points":10})", "no_document", "later", "invalid_arguments"},
      {"select_range", R"({"start":0,"end":1})", "no_document", "ask", "invalid_arguments"},
      {"apply_effect", R"({"effect":"gain","track":1})", "no_document", "ask", "ask"},
      {"match_loudness", R"({"target":"podcast"})", "no_document", "ask", "later"},
      {"cut_range", R"({"start":0,"end":1})", "no_document", "ask", "invalid_arguments"},
      {"add_marker", R"({"name":"a"})", "no_document", "ask", "ask"},
      {"export_audio", "{}", "no_document", "ask", "ask"},
  };
  // A tool added to TOOLS without a row here fails at once instead of going untested.
  ASSERT_EQ(std::size(rows), TOOLS.size());
  testing::FakeToolEditor no_tab;
  testing::FakeToolEditor file;
  file.open.push_back(file_tab());
  file.active = 0;
  testing::FakeToolEditor session;
  session.open.push_back(session_tab());
  session.active = 0;
  for (const auto& row : rows) {
    const ToolSpec& tool = *find_tool(row.tool);
    const base::json::Value args = *base::json::parse(row.args);
    // Without an editor even valid arguments fail, whatever the tool.
    EXPECT_EQ(kind_of(run_ai_tool(tool, args, nullptr)), "failed") << row.tool;
    EXPECT_EQ(kind_of(run_ai_tool(tool, args, &no_tab)), row.no_tab) << row.tool;
    EXPECT_EQ(kind_of(run_ai_tool(tool, args, &file)), row.file) << row.tool;
    EXPECT_EQ(kind_of(run_ai_tool(tool, args, &session)), row.session) << row.tool;
    // Bad arguments are refused the same way whether or not a document is open.
    const base::json::Value bad = *base::json::parse(R"({"zzz":1})");
    // No tool takes an argument named zzz. The answer is invalid_arguments rather than
    // no_document, so the arguments are checked before the document.
    EXPECT_EQ(kind_of(run_ai_tool(tool, bad, &no_tab)), "invalid_arguments") << row.tool;
    // Compares the message as well as the code. The code would not be enough: list_tracks refuses
    // a file with invalid_arguments even when its arguments are good.
    EXPECT_EQ(std::get<ToolError>(run_ai_tool(tool, bad, &no_tab)), std::get<ToolError>(run_ai_tool(tool, bad, &file)))
        << row.tool;
  }
}

TEST(ToolDispatch, ANameThatIsNoToolIsRefused) {
  // Differs from a real tool only in its capital letter, so names must match by case. It is built
  // by hand because find_tool looks up the real ones.
  const ToolSpec stranger{"App_status", "", "", &kNoArgs, ToolKind::Query};
  testing::FakeToolEditor editor;
  const ToolOutcome outcome = run_ai_tool(stranger, *base::json::parse("{}"), &editor);
  EXPECT_EQ(std::get<ToolError>(outcome), (ToolError{ai_connect::ToolErrorCode::UnknownTool, "This app has no such tool."}));
}

}  // namespace
}  // namespace sound_app::ai
