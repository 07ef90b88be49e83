#include "ai_connect/query_tools.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "ai_connect/call_checks.h"
#include "ai_connect/query_results.h"
#include "ai_connect/tool_jobs.h"
#include "ai_connect/tool_time.h"
#include "base/json/write.h"

namespace sound_app::ai {

namespace json = base::json;
using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using document::DocumentTab;

namespace {

constexpr std::size_t kDefaultPoints = 100;
constexpr std::size_t kMaxPoints = 400;

ToolOutput done(std::string text, json::Value data) { return ToolOutput{std::move(text), std::move(data), std::nullopt}; }

ToolError invalid(std::string message) { return {ToolErrorCode::InvalidArguments, std::move(message)}; }

json::Value seconds_value(std::uint64_t frames, std::uint32_t rate) {
  return json::f64_value(result_seconds(frames, rate));
}

json::Value list_data(std::string_view key, json::Value items) {
  json::ObjectBuilder data;
  data.set(std::string(key), std::move(items));
  return data.take();
}

json::Value current_file(const DocumentTab& tab, const document::SoundFile& file, std::uint64_t playhead) {
  const std::uint32_t rate = tab.sample_rate();
  json::ObjectBuilder selection;
  selection.set("start", seconds_value(tab.view.start, rate)).set("end", seconds_value(tab.view.end, rate));
  json::ObjectBuilder current;
  current.set("name", tab.name)
      .set("kind", "file")
      .set("seconds", seconds_value(file.audio->frames(), rate))
      .set("sample_rate", rate)
      .set("channels", static_cast<std::uint64_t>(file.audio->channels.size()))
      .set("markers", static_cast<std::uint64_t>(file.markers->size()))
      .set("selection", selection.take())
      .set("playhead", seconds_value(playhead, rate));
  return current.take();
}

json::Value current_session(const DocumentTab& tab, const session::Session& session, std::uint64_t playhead) {
  std::uint64_t clips = 0;
  for (const session::Track& track : session.tracks) {
    clips += track.clips.size();
  }
  json::ObjectBuilder current;
  current.set("name", tab.name)
      .set("kind", "session")
      .set("seconds", seconds_value(session.length(), session.sample_rate))
      .set("sample_rate", session.sample_rate)
      .set("tracks", static_cast<std::uint64_t>(session.tracks.size()))
      .set("clips", clips)
      .set("markers", static_cast<std::uint64_t>(session.markers.size()))
      .set("missing_files", static_cast<std::uint64_t>(tab.missing_media.size()))
      .set("playhead", seconds_value(playhead, session.sample_rate));
  return current.take();
}

QueryOutcome app_status(const ToolEditor& editor, const DocumentTab* tab) {
  json::Value documents = json::Value::array();
  for (const DocumentTab& open : editor.tabs()) {
    json::ObjectBuilder item;
    item.set("name", open.name)
        .set("kind", open.is_session() ? "session" : "file")
        .set("unsaved", !open.history.clean());
    documents.push_back(item.take());
  }
  json::Value current = nullptr;
  if (tab != nullptr) {
    current = tab->is_session() ? current_session(*tab, *tab->session(), editor.play_position())
                                : current_file(*tab, *tab->sound_file(), editor.play_position());
  }
  const std::size_t count = documents.size();
  json::ObjectBuilder data;
  data.set("documents", std::move(documents)).set("current", std::move(current));
  return done(fmt::format("{} documents open.", count), data.take());
}

// The file's range that the call names, from its times or the tab's selection.
std::expected<FrameRange, ToolError> file_range(const DocumentTab& tab, std::optional<double> start,
                                               std::optional<double> end) {
  return resolve_range(start, end, FrameRange{tab.view.start, tab.view.end}, tab.sample_rate(),
                       tab.sound_file()->audio->frames());
}

QueryOutcome get_loudness(const RangeArgs& args, const DocumentTab& tab) {
  if (const session::Session* session = tab.session()) {
    if (args.start || args.end) {
      return invalid("A session is measured whole; leave out start and end.");
    }
    return BackgroundQuery([copy = session->clone(), media = tab.media_cache]() mutable {
      return measure_mix_job(std::move(copy), std::move(media));
    });
  }
  const auto range = file_range(tab, args.start, args.end);
  if (!range) {
    return range.error();
  }
  return BackgroundQuery([samples = tab.sound_file()->audio, range = *range]() mutable {
    return measure_range_job(std::move(samples), range.start, range.end);
  });
}

QueryOutcome get_peaks(const PeaksArgs& args, const DocumentTab& tab) {
  const auto range = file_range(tab, args.start, args.end);
  if (!range) {
    return range.error();
  }
  const std::size_t points = args.points.value_or(kDefaultPoints);
  if (points < 1 || points > kMaxPoints) {
    return invalid("points is 1 to 400.");
  }
  return BackgroundQuery([samples = tab.sound_file()->audio, range = *range, points, rate = tab.sample_rate()]() mutable {
    return level_stats_job(std::move(samples), range.start, range.end, points, rate);
  });
}

QueryOutcome list_of(std::string_view noun, json::Value items) {
  const std::size_t count = items.size();
  return done(fmt::format("{} {}.", count, noun), list_data(noun, std::move(items)));
}

QueryOutcome list_markers(const DocumentTab& tab) {
  const std::uint32_t rate = tab.sample_rate();
  return list_of("markers", tab.is_session() ? marker_json_items(tab.session()->markers, rate, kMaxListItems)
                                             : marker_json_items(*tab.sound_file()->markers, rate, kMaxListItems));
}

// The checks common to all tools, then `run` with the record and the tab.
template <class Record, class Run>
QueryOutcome with_checked(const ToolSpec& tool, const json::Value& args, const ToolEditor& editor, Run run) {
  auto call = check_call<Record>(tool, args, editor);
  if (!call) {
    return call.error();
  }
  return run(call->args, call->tab);
}

}  // namespace

QueryOutcome run_query_tool(const ToolSpec& tool, const json::Value& args, const ToolEditor* editor) {
  if (editor == nullptr) {
    return window_not_open();
  }
  const std::string_view name = tool.name;
  if (name == "app_status") {
    return with_checked<NoArgs>(tool, args, *editor,
                                [&](const NoArgs&, const DocumentTab* tab) { return app_status(*editor, tab); });
  }
  if (name == "list_tracks") {
    return with_checked<NoArgs>(tool, args, *editor, [](const NoArgs&, const DocumentTab* tab) {
      return list_of("tracks", track_json_items(*tab->session(), kMaxListItems));
    });
  }
  if (name == "list_clips") {
    return with_checked<NoArgs>(tool, args, *editor, [](const NoArgs&, const DocumentTab* tab) {
      return list_of("clips", clip_json_items(*tab->session(), tab->missing_media, kMaxListItems));
    });
  }
  if (name == "list_markers") {
    return with_checked<NoArgs>(tool, args, *editor,
                                [](const NoArgs&, const DocumentTab* tab) { return list_markers(*tab); });
  }
  if (name == "list_effects") {
    return with_checked<NoArgs>(tool, args, *editor,
                                [](const NoArgs&, const DocumentTab*) { return list_of("effects", effect_json_items()); });
  }
  if (name == "get_loudness") {
    return with_checked<RangeArgs>(tool, args, *editor,
                                   [](const RangeArgs& record, const DocumentTab* tab) { return get_loudness(record, *tab); });
  }
  if (name == "get_peaks") {
    return with_checked<PeaksArgs>(tool, args, *editor,
                                   [](const PeaksArgs& record, const DocumentTab* tab) { return get_peaks(record, *tab); });
  }
  return ToolError{ToolErrorCode::UnknownTool, "This app has no such tool."};
}

}  // namespace sound_app::ai
