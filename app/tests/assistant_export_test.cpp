// An export that an assistant asks for, as the launched application runs it: the tool's request,
// allowed by the user, then the save panel. The file carries what an export from the sheet
// carries: the document's markers (cue points in a WAV, chapters in a FLAC) and its title.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "ai_connect/approved_changes.h"
#include "ai_connect/change_tools.h"
#include "ai_connect/current_tool_editor.h"
#include "ai_connect/pending_reply.h"
#include "ai_connect/tools.h"
#include "app/tests/launched_editor.h"
#include "audio/tests/export_test_support.h"
#include "base/channel.h"
#include "base/json/parse.h"
#include "base/testing/peer_tool.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;

// Four seconds of a 440 Hz tone at 48 kHz with the markers Intro at 1 s and Interview at 3 s
// and the title tag "Morning Show".
document::DocumentTab titled_recording() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48'000, 2, 4 * 48'000);
  for (std::vector<float>& channel : audio.channels) {
    for (std::size_t k = 0; k < channel.size(); ++k) {
      channel[k] = 0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * k / 48'000.0));
    }
  }
  std::vector<session::Marker> markers = {{"Intro", 48'000, 0, {}}, {"Interview", 3 * 48'000, 0, {}}};
  document::Document file{session::Json{{"tags", {{"title", "Morning Show"}}}}, std::nullopt,
                          document::SoundFile{std::make_shared<const dsp::AudioBuffer>(std::move(audio)),
                                              std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
  document::DocumentTab tab = document::DocumentTab::new_head(std::move(file), std::nullopt,
                                                              document::SaveFormat::unset(), "talk.wav", {});
  tab.history.saved_at = 0;
  return tab;
}

std::string ffprobe(const std::filesystem::path& file) {
  return audio::testing::run_command("ffprobe -v error -show_chapters -show_entries format_tags=title "
                                     "-of default=noprint_wrappers=1 '" +
                                     file.string() + "'");
}

class AssistantExport : public testing::LaunchedEditor {
 protected:
  void SetUp() override {
    LaunchedEditor::SetUp();
    on_editor([](Editor& e, EditorContext& cx) { e.open_tab(titled_recording(), std::nullopt, cx); });
  }

  // Asks for `export_audio` with `args`, allows it, and answers the save panel with `target`.
  std::vector<ai_connect::ToolReply> export_as(const std::string& args, const std::filesystem::path& target) {
    panels->save_answers.push_back(target);
    auto [sender, replies] = base::make_channel<ai_connect::ToolReply>();
    {
      ai::PendingReply reply(std::move(sender));
      const auto current = ai::find_tool_editor(h.app());
      EXPECT_TRUE(current && current->update(h.app(), [&](ai::ToolEditor& tools) {
        ai::ChangeOutcome planned = ai::plan_change_tool(*ai::find_tool("export_audio"), *base::json::parse(args), &tools);
        auto* asked = std::get_if<ai::ChangeAsk>(&planned);
        ASSERT_NE(asked, nullptr);
        ai::apply_approved_change(tools, asked->tab, std::move(asked->request), reply);
      }));
    }
    h.run_until_idle();
    std::vector<ai_connect::ToolReply> got;
    while (auto one = replies.try_receive()) got.push_back(std::move(*one));
    return got;
  }
};

TEST_F(AssistantExport, TheFileCarriesTheMarkersAndTheTitle) {
  ORV_REQUIRE_PEER_TOOL("ffprobe");
  for (const std::string format : {"wav24", "flac16"}) {
    SCOPED_TRACE(format);
    const std::filesystem::path target = path("Talk " + format);
    const auto replies = export_as(R"({"format":")" + format + R"("})", target);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<ai_connect::ToolOutput>(replies[0]));
    EXPECT_EQ(std::get<ai_connect::ToolOutput>(replies[0]).text, "Exported 1 file(s).");
    const std::filesystem::path written = path("Talk " + format + (format == "wav24" ? ".wav" : ".flac"));
    ASSERT_TRUE(std::filesystem::exists(written));
    const std::string probed = ffprobe(written);
    EXPECT_NE(probed.find("start_time=1.000000"), std::string::npos) << probed;
    EXPECT_NE(probed.find("TAG:title=Intro"), std::string::npos) << probed;
    EXPECT_NE(probed.find("start_time=3.000000"), std::string::npos) << probed;
    EXPECT_NE(probed.find("TAG:title=Interview"), std::string::npos) << probed;
    // A FLAC's comment names are read as written, in capitals; their case does not count.
    EXPECT_TRUE(probed.find("TAG:title=Morning Show") != std::string::npos ||
                probed.find("TAG:TITLE=Morning Show") != std::string::npos)
        << probed;
  }
}

}  // namespace
}  // namespace sound_app::app
