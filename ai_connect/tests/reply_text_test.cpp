// The reply messages of the query tools, written as text as they go, against
// the same messages built as one tree and then written, as they used to be.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ai_connect/messages.h"
#include "ai_connect/query_results.h"
#include "ai_connect/query_tools.h"
#include "ai_connect/tests/fake_tool_editor.h"
#include "base/json/write.h"

namespace sound_app::ai {
namespace {

namespace json = base::json;
using ai_connect::ToolOutput;
using document::DocumentTab;

const std::string kAwkward = "quote \" backslash \\ tab \t line \n bell \x07 delete \x7f <b>x</b>";
const std::string kForeign = "Ünnepi műsor — 日本語 𝄞";
const std::string kNotUtf8 = "cut \xc3";

json::Value seconds(std::uint64_t frames, std::uint32_t rate) { return json::f64_value(result_seconds(frames, rate)); }

// The old path: the data as a tree, in the message as a tree, the whole written once.
json::Result<std::string> tree_message(std::uint64_t id, const std::string& text, json::Value data) {
  json::Value ok = json::Value::object();
  json::members_of(ok).emplace_back("text", text);
  json::members_of(ok).emplace_back("data", std::move(data));
  json::Value result = json::Value::object();
  json::members_of(result).emplace_back("Ok", std::move(ok));
  json::Value message = json::Value::object();
  json::members_of(message).emplace_back("type", "reply");
  json::members_of(message).emplace_back("id", id);
  json::members_of(message).emplace_back("result", std::move(result));
  return json::to_text(message);
}

json::Value marker_tree(const session::Marker& marker, std::uint32_t rate) {
  return {{"name", marker.name}, {"start", seconds(marker.start, rate)}, {"length", seconds(marker.length, rate)}};
}

template <class Markers>
json::Value markers_tree(const Markers& markers, std::uint32_t rate) {
  json::Value items = json::Value::array();
  for (const session::Marker& marker : markers) {
    if (items.size() == kMaxListItems) {
      break;
    }
    items.push_back(marker_tree(marker, rate));
  }
  return {{"markers", std::move(items)}};
}

json::Value clips_tree(const session::Session& session, const std::vector<std::uint64_t>& missing) {
  json::Value items = json::Value::array();
  for (const session::Track& track : session.tracks) {
    for (const session::Clip& clip : track.clips) {
      if (items.size() == kMaxListItems) {
        return {{"clips", std::move(items)}};
      }
      const std::uint32_t rate = session.sample_rate;
      items.push_back({{"id", clip.id},
                       {"track", track.id},
                       {"name", clip.name},
                       {"start", seconds(clip.start, rate)},
                       {"length", seconds(clip.length, rate)},
                       {"gain_db", json::f32_value(clip.gain_db)},
                       {"fade_in", seconds(clip.fade_in.length, rate)},
                       {"fade_out", seconds(clip.fade_out.length, rate)},
                       {"file_missing", std::ranges::find(missing, clip.media) != missing.end()}});
    }
  }
  return {{"clips", std::move(items)}};
}

json::Value current_tree(const DocumentTab& tab, std::uint64_t playhead) {
  if (const session::Session* s = tab.session()) {
    std::uint64_t clips = 0;
    for (const session::Track& track : s->tracks) {
      clips += track.clips.size();
    }
    return {{"name", tab.name},
            {"kind", "session"},
            {"seconds", seconds(s->length(), s->sample_rate)},
            {"sample_rate", s->sample_rate},
            {"tracks", static_cast<std::uint64_t>(s->tracks.size())},
            {"clips", clips},
            {"markers", static_cast<std::uint64_t>(s->markers.size())},
            {"missing_files", static_cast<std::uint64_t>(tab.missing_media.size())},
            {"playhead", seconds(playhead, s->sample_rate)}};
  }
  const document::SoundFile& file = *tab.sound_file();
  const std::uint32_t rate = tab.sample_rate();
  return {{"name", tab.name},
          {"kind", "file"},
          {"seconds", seconds(file.audio->frames(), rate)},
          {"sample_rate", rate},
          {"channels", static_cast<std::uint64_t>(file.audio->channels.size())},
          {"markers", static_cast<std::uint64_t>(file.markers->size())},
          {"selection", {{"start", seconds(tab.view.start, rate)}, {"end", seconds(tab.view.end, rate)}}},
          {"playhead", seconds(playhead, rate)}};
}

json::Value status_tree(const testing::FakeToolEditor& editor) {
  json::Value documents = json::Value::array();
  for (const DocumentTab& tab : editor.open) {
    documents.push_back(
        {{"name", tab.name}, {"kind", tab.is_session() ? "session" : "file"}, {"unsaved", !tab.history.clean()}});
  }
  json::Value current = editor.active ? current_tree(editor.open[*editor.active], editor.playhead) : json::Value(nullptr);
  return {{"documents", std::move(documents)}, {"current", std::move(current)}};
}

std::vector<session::Marker> markers(std::size_t count, const std::string& name) {
  std::vector<session::Marker> made;
  for (std::size_t i = 0; i < count; ++i) {
    made.push_back({name + std::to_string(i), i * 44'101, i % 3 == 0 ? 0u : 7u, "a note that stays out"});
  }
  return made;
}

DocumentTab file_tab(std::string name, std::vector<session::Marker> markers) {
  auto audio = std::make_shared<const dsp::AudioBuffer>(
      dsp::AudioBuffer{{std::vector<float>(44'101, 0.5f), std::vector<float>(44'101)}, 44'100});
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
  DocumentTab tab = DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), std::move(name), {});
  tab.view.start = 333;
  tab.view.end = 22'051;
  tab.history.saved_at = 0;
  return tab;
}

// Two tracks whose clips pass the list's limit, with awkward names and levels.
DocumentTab session_tab(std::string name, std::size_t clips_per_track, std::vector<session::Marker> markers,
                        const std::string& clip_name) {
  session::Session s = session::Session::create(44'100);
  const float gains[] = {0.1f, -6.0f, std::numeric_limits<float>::quiet_NaN(), 1e-7f, 24.0f};
  for (std::uint64_t t = 0; t < 2; ++t) {
    session::Track track;
    track.id = 900 + t;
    for (std::uint64_t c = 0; c < clips_per_track; ++c) {
      session::Clip clip;
      clip.id = t * 100'000 + c + 1;
      clip.name = clip_name + std::to_string(c);
      clip.media = c % 4;
      clip.start = c * 22'050 + t;
      clip.length = 1 + c * 3;
      clip.gain_db = gains[c % std::size(gains)];
      clip.fade_in.length = c;
      clip.fade_out.length = 44'099;
      track.clips.push_back(std::move(clip));
    }
    s.tracks.push_back(std::move(track));
  }
  s.markers = session::SharedList<session::Marker>(std::move(markers));
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  DocumentTab tab = DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), std::move(name), {});
  tab.missing_media = {3, 1, 77};
  return tab;
}

json::Result<std::string> text_message(std::uint64_t id, const QueryOutcome& outcome) {
  const auto* output = std::get_if<ToolOutput>(&outcome);
  EXPECT_NE(output, nullptr);
  return ai_connect::message_text(ai_connect::ServerMessage(ai_connect::Reply{id, output ? *output : ToolOutput{}}));
}

json::Result<std::string> run(const testing::FakeToolEditor& editor, std::string_view tool) {
  return text_message(42, run_query_tool(*find_tool(tool), json::Value::object(), &editor));
}

// The message as written now equals the old one, which was written.
void expect_as_before(const json::Result<std::string>& now, const json::Result<std::string>& before) {
  ASSERT_TRUE(before.has_value()) << before.error().text();
  EXPECT_EQ(now, before);
}

TEST(ReplyText, QueryAnswersAsTheTreeWroteThem) {
  struct Case {
    std::string label;
    testing::FakeToolEditor editor;
  };
  std::vector<Case> cases;
  const auto add = [&](std::string label, std::vector<DocumentTab> tabs, std::optional<std::size_t> active) {
    Case c{std::move(label), {}};
    c.editor.open = std::move(tabs);
    c.editor.active = active;
    c.editor.playhead = 66'151;
    cases.push_back(std::move(c));
  };
  const auto tabs = [](auto... made) {
    std::vector<DocumentTab> list;
    (list.push_back(std::move(made)), ...);
    return list;
  };
  add("nothing open", {}, std::nullopt);
  add("no current document", tabs(file_tab(kAwkward, {}), session_tab(kForeign, 2, {}, "c")), std::nullopt);
  add("awkward file", tabs(file_tab(kAwkward, markers(3, kAwkward))), 0);
  add("foreign file past the limit", tabs(file_tab(kForeign, markers(kMaxListItems + 1, kForeign))), 0);
  add("awkward session", tabs(file_tab("a.wav", {}), session_tab(kAwkward, 3, markers(4, kAwkward), kAwkward)), 1);
  add("foreign session past the limit",
      tabs(session_tab(kForeign, kMaxListItems / 2 + 1, markers(kMaxListItems + 2, kForeign), kForeign)), 0);
  add("long names", tabs(session_tab(std::string(1000, 's'), 40, markers(40, std::string(1000, 'm')),
                                     std::string(1000, 'c'))), 0);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const testing::FakeToolEditor& editor = c.editor;
    expect_as_before(run(editor, "app_status"),
              tree_message(42, fmt::format("{} documents open.", editor.open.size()), status_tree(editor)));
    if (!editor.active) {
      continue;
    }
    const DocumentTab& tab = editor.open[*editor.active];
    const json::Value listed = tab.is_session() ? markers_tree(tab.session()->markers, tab.sample_rate())
                                                : markers_tree(*tab.sound_file()->markers, tab.sample_rate());
    expect_as_before(run(editor, "list_markers"),
              tree_message(42, fmt::format("{} markers.", listed["markers"].size()), listed));
    if (const session::Session* s = tab.session()) {
      const json::Value clips = clips_tree(*s, tab.missing_media);
      expect_as_before(run(editor, "list_clips"),
                       tree_message(42, fmt::format("{} clips.", clips["clips"].size()), clips));
    }
  }
}

TEST(ReplyText, NamesThatAreNotUtf8FailTheMessageAsBefore) {
  testing::FakeToolEditor editor;
  editor.open.push_back(session_tab(kNotUtf8, 1, markers(1, kNotUtf8), kNotUtf8));
  editor.active = 0;
  const json::Result<std::string> failed = std::unexpected(json::Error{"a string is not valid UTF-8"});
  ASSERT_EQ(tree_message(42, "1 documents open.", status_tree(editor)), failed);
  for (const std::string_view tool : {"app_status", "list_markers", "list_clips"}) {
    EXPECT_EQ(run(editor, tool), failed) << tool;
  }
}

TEST(ReplyText, TreesInTheMessageAsBefore) {
  dsp::LoudnessReport report;
  report.integrated_lufs = -23.000000000000004;
  report.loudness_range_lu = 0.1;
  report.true_peak_dbtp = 0.707f;
  report.peak_db = -0.0f;
  report.rms_db = std::numeric_limits<float>::infinity();
  report.dc_offset = {1e-9f, -0.3f, std::numeric_limits<float>::quiet_NaN()};
  report.clipped_percent = 100.0f / 3.0f;
  const ToolOutput loudness{"Measured.", loudness_json(report), std::nullopt};
  expect_as_before(text_message(7, loudness), tree_message(7, "Measured.", loudness_json(report)));
}

}  // namespace
}  // namespace sound_app::ai
