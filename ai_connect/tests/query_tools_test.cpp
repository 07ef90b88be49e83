#include "ai_connect/query_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai_connect/tests/fake_tool_editor.h"
#include "base/json/parse.h"
#include "base/json/write.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using document::DocumentTab;

using FakeEditor = testing::FakeToolEditor;

DocumentTab file_tab(std::string name, dsp::ChannelList channels, std::vector<session::Marker> markers = {}) {
  auto audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(channels), 48000});
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>(markers)}};
  DocumentTab tab = DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), std::move(name), {});
  tab.history.saved_at = 0;
  return tab;
}

DocumentTab session_tab(std::string name) {
  session::Session s = session::Session::create(44100);
  session::Track track;
  track.id = 7;
  track.name = "Voice";
  session::Clip clip;
  clip.id = 8;
  clip.media = 3;
  clip.start = 44100;
  clip.length = 88200;
  track.clips.push_back(clip);
  s.tracks.push_back(track);
  s.markers.push_back(session::Marker{"Start", 0, 0, ""});
  session::MediaRef media;
  media.id = 3;  // not decoded: it mixes as silence
  s.media.push_back(media);
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  DocumentTab tab = DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), std::move(name), {});
  tab.missing_media = {3};
  return tab;  // never saved
}

enum class Situation { NoWindow, NoTab, File, Session };

struct World {
  FakeEditor editor;
  bool window = true;

  explicit World(Situation situation) {
    window = situation != Situation::NoWindow;
    if (situation == Situation::File) {
      editor.open.push_back(file_tab("take.wav", {std::vector<float>(48000, 0.25f), std::vector<float>(48000, 0.0f)}));
      editor.active = 0;
    } else if (situation == Situation::Session) {
      editor.open.push_back(session_tab("show.zsound"));
      editor.active = 0;
    }
  }

  QueryOutcome run(std::string_view tool, std::string_view args = "{}") const {
    return run_query_tool(*find_tool(tool), *base::json::parse(args), window ? &editor : nullptr);
  }
};

// "done", "later" or the error's code name.
std::string kind_of(const QueryOutcome& outcome) {
  if (std::holds_alternative<ToolOutput>(outcome)) return "done";
  if (std::holds_alternative<BackgroundQuery>(outcome)) return "later";
  return std::string(ai_connect::code_name(std::get<ToolError>(outcome).code));
}

ToolError error_of(const QueryOutcome& outcome) {
  const auto* error = std::get_if<ToolError>(&outcome);
  EXPECT_NE(error, nullptr);
  return error ? *error : ToolError{};
}

ToolOutput output_of(QueryOutcome outcome) {
  if (auto* later = std::get_if<BackgroundQuery>(&outcome)) {
    auto reply = (*later)();
    EXPECT_TRUE(std::holds_alternative<ToolOutput>(reply));
    return std::holds_alternative<ToolOutput>(reply) ? std::get<ToolOutput>(reply) : ToolOutput{};
  }
  EXPECT_TRUE(std::holds_alternative<ToolOutput>(outcome)) << kind_of(outcome);
  return std::holds_alternative<ToolOutput>(outcome) ? std::get<ToolOutput>(outcome) : ToolOutput{};
}

std::string text_of(const base::json::Value& value) { return base::json::to_text(value).value_or(""); }
std::string text_of(const ai_connect::ToolData& data) { return data.text().value_or(""); }
base::json::Value tree_of(const ai_connect::ToolData& data) { return data.tree().value_or(nullptr); }

TEST(QueryTools, EachToolInEachSituation) {
  const struct {
    std::string_view tool;
    std::string_view no_window, no_tab, file, session;
  } rows[] = {
      {"app_status", "failed", "done", "done", "done"},
      {"list_tracks", "failed", "no_document", "invalid_arguments", "done"},
      {"list_clips", "failed", "no_document", "invalid_arguments", "done"},
      {"list_markers", "failed", "no_document", "done", "done"},
      {"list_effects", "failed", "done", "done", "done"},
      {"get_loudness", "failed", "no_document", "later", "later"},
      {"get_peaks", "failed", "no_document", "later", "invalid_arguments"},
  };
  const World worlds[] = {World(Situation::NoWindow), World(Situation::NoTab), World(Situation::File),
                          World(Situation::Session)};
  for (const auto& row : rows) {
    const std::string_view expected[] = {row.no_window, row.no_tab, row.file, row.session};
    for (std::size_t w = 0; w < std::size(worlds); ++w) {
      EXPECT_EQ(kind_of(worlds[w].run(row.tool)), expected[w]) << row.tool << " in situation " << w;
    }
  }
  EXPECT_EQ(error_of(worlds[0].run("list_effects")),
            (ToolError{ToolErrorCode::Failed, "The app's window is not open."}));
  EXPECT_EQ(error_of(worlds[1].run("list_markers")).message,
            "Nothing is open. Ask the user to open a recording or a session.");
  EXPECT_EQ(error_of(worlds[2].run("list_clips")).message, "The document in view is a single file, not a session.");
  EXPECT_EQ(error_of(worlds[3].run("get_peaks", R"({"points":10})")).message,
            "This works on a single file; the document in view is a multitrack session.");
}

TEST(QueryTools, RefusalsComeInTheirOrder) {
  const World no_tab(Situation::NoTab);
  const World file(Situation::File);
  const World session(Situation::Session);
  const struct {
    const World* world;
    std::string_view tool;
    std::string_view args;
    ToolError error;
  } cases[] = {
      // Arguments are read before the document is looked at.
      {&no_tab, "get_peaks", R"({"points":"many"})",
       {ToolErrorCode::InvalidArguments, "Invalid arguments: invalid type: string \"many\", expected usize"}},
      {&no_tab, "get_peaks", R"({"points":0})",
       {ToolErrorCode::NoDocument, "Nothing is open. Ask the user to open a recording or a session."}},
      {&no_tab, "app_status", R"({"x":1})",
       {ToolErrorCode::InvalidArguments, "Invalid arguments: unknown field `x`, there are no fields"}},
      {&file, "get_peaks", R"({"points":0})", {ToolErrorCode::InvalidArguments, "points is 1 to 400."}},
      {&file, "get_peaks", R"({"points":401})", {ToolErrorCode::InvalidArguments, "points is 1 to 400."}},
      // The range before the points.
      {&file, "get_peaks", R"({"start":1,"points":0})",
       {ToolErrorCode::InvalidArguments, "Give both start and end, or neither."}},
      {&file, "get_loudness", R"({"start":1})", {ToolErrorCode::InvalidArguments, "Give both start and end, or neither."}},
      {&file, "get_loudness", R"({"start":1,"end":1})", {ToolErrorCode::InvalidArguments, "end must come after start."}},
      {&file, "get_loudness", R"({"start":-1,"end":1})", {ToolErrorCode::InvalidArguments, "Times are seconds from 0."}},
      {&session, "get_loudness", R"({"start":0,"end":10})",
       {ToolErrorCode::InvalidArguments, "A session is measured whole; leave out start and end."}},
      {&session, "get_loudness", R"({"end":10})",
       {ToolErrorCode::InvalidArguments, "A session is measured whole; leave out start and end."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(c.world->run(c.tool, c.args)), c.error) << c.tool << " " << c.args;
  }
  EXPECT_EQ(error_of(file.run("select_range", R"({"start":0,"end":1})")),
            (ToolError{ToolErrorCode::UnknownTool, "This app has no such tool."}));
}

TEST(QueryTools, AppStatusWithNothingOpen) {
  const ToolOutput status = output_of(World(Situation::NoTab).run("app_status", "null"));
  EXPECT_EQ(status.text, "0 documents open.");
  EXPECT_EQ(text_of(*status.data), R"({"documents":[],"current":null})");
}

TEST(QueryTools, AppStatusOfAFileAndASession) {
  World world(Situation::File);
  world.editor.open.push_back(session_tab("show.zsound"));
  world.editor.open[0].view.start = 12'000;
  world.editor.open[0].view.end = 36'000;
  world.editor.playhead = 24'000;
  const ToolOutput file = output_of(world.run("app_status"));
  EXPECT_EQ(file.text, "2 documents open.");
  EXPECT_EQ(text_of(*file.data),
            R"({"documents":[{"name":"take.wav","kind":"file","unsaved":false},)"
            R"({"name":"show.zsound","kind":"session","unsaved":true}],)"
            R"("current":{"name":"take.wav","kind":"file","seconds":1.0,"sample_rate":48000,"channels":2,)"
            R"("markers":0,"selection":{"start":0.25,"end":0.75},"playhead":0.5}})");

  world.editor.active = 1;
  world.editor.playhead = 22'050;
  EXPECT_EQ(text_of(tree_of(*output_of(world.run("app_status")).data)["current"]),
            R"({"name":"show.zsound","kind":"session","seconds":3.0,"sample_rate":44100,"tracks":1,"clips":1,)"
            R"("markers":1,"missing_files":1,"playhead":0.5})");

  world.editor.active = 2;  // past the list: nothing in view
  EXPECT_TRUE(tree_of(*output_of(world.run("app_status")).data)["current"].is_null());
}

TEST(QueryTools, UnsavedFollowsTheSavedMark) {
  World world(Situation::File);
  DocumentTab& tab = world.editor.open[0];
  tab.history.steps.push_back(tab.history.steps[0]);
  tab.history.current = 1;  // an edit after the save
  EXPECT_EQ(tree_of(*output_of(world.run("app_status")).data)["documents"][0]["unsaved"], true);
  tab.history.current = 0;  // undone back to the saved step
  EXPECT_EQ(tree_of(*output_of(world.run("app_status")).data)["documents"][0]["unsaved"], false);
}

TEST(QueryTools, ListsOfTheDocumentInView) {
  World file(Situation::File);
  file.editor.open[0] = file_tab("m.wav", {std::vector<float>(10, 0.0f)}, {{"Cue", 24'000, 0, ""}});
  const ToolOutput markers = output_of(file.run("list_markers"));
  EXPECT_EQ(markers.text, "1 markers.");
  EXPECT_EQ(text_of(*markers.data), R"({"markers":[{"name":"Cue","start":0.5,"length":0.0}]})");

  const World session(Situation::Session);
  EXPECT_EQ(text_of(*output_of(session.run("list_markers")).data),
            R"({"markers":[{"name":"Start","start":0.0,"length":0.0}]})");
  const ToolOutput clips = output_of(session.run("list_clips"));
  EXPECT_EQ(clips.text, "1 clips.");
  EXPECT_EQ(text_of(*clips.data),
            R"({"clips":[{"id":8,"track":7,"name":"","start":1.0,"length":2.0,"gain_db":0.0,"fade_in":0.0,)"
            R"("fade_out":0.0,"file_missing":true}]})");
  const ToolOutput tracks = output_of(session.run("list_tracks"));
  EXPECT_EQ(tracks.text, "1 tracks.");
  EXPECT_EQ(tree_of(*tracks.data).at("tracks")[0]["name"], "Voice");

  const ToolOutput effects = output_of(World(Situation::NoTab).run("list_effects"));
  EXPECT_EQ(effects.text, "32 effects.");
  EXPECT_EQ(tree_of(*effects.data).at("effects").size(), 32u);
}

TEST(QueryTools, MeasurementsRunOnWhatTheCallSaw) {
  World world(Situation::File);
  world.editor.open[0].view.start = 0;
  world.editor.open[0].view.end = 24'000;  // the selection is the range
  QueryOutcome peaks = world.run("get_peaks", R"({"points":4})");
  QueryOutcome loudness = world.run("get_loudness", R"({"start":0,"end":600})");
  world.editor.open.clear();  // the document goes before the jobs run

  const ToolOutput levels = output_of(std::move(peaks));
  EXPECT_EQ(levels.text, "Levels read.");
  EXPECT_EQ(text_of(tree_of(*levels.data).at("envelope")),
            R"([{"at":0.0,"peak_db":-12.0},{"at":0.125,"peak_db":-12.0},{"at":0.25,"peak_db":-12.0},)"
            R"({"at":0.375,"peak_db":-12.0}])");
  EXPECT_EQ(tree_of(*levels.data).at("channels")[1]["peak_db"], -160.0);
  EXPECT_EQ(output_of(std::move(loudness)).text, "Measured.");

  const World session(Situation::Session);
  const ToolOutput mix = output_of(session.run("get_loudness"));
  EXPECT_EQ(mix.text, "Measured the whole mix.");
  EXPECT_TRUE(tree_of(*mix.data).at("integrated_lufs").is_null());
}

}  // namespace
}  // namespace sound_app::ai
