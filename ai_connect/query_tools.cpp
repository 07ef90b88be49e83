/*
 * Answers the query tools from the editor's current state. run_query_tool picks the handler by the
 * tool's name and sends it through with_checked, which validates the call and hands the handler
 * its parsed record and the tab in view. Lists and the status are built at once and returned with
 * a short sentence and JSON data. The loudness and peak handlers only check their values here and
 * return a closure holding its own inputs, so that the measuring can run later on another thread.
 */
#include "ai_connect/query_tools.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "ai_connect/call_checks.h"
#include "ai_connect/query_results.h"
#include "ai_connect/tool_jobs.h"
#include "ai_connect/tool_time.h"
#include "base/json/text_writer.h"
#include "base/json/write.h"

namespace sound_app::ai {

namespace json = base::json;
using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using document::DocumentTab;

namespace {

// Used when the call leaves out points.
constexpr std::size_t kDefaultPoints = 100;
// The error text in get_peaks spells this number out, so the two have to change together.
constexpr std::size_t kMaxPoints = 400;

ToolOutput done(std::string text, ai_connect::ToolData data) {
  return ToolOutput{std::move(text), std::move(data), std::nullopt};
}

ToolError invalid(std::string message) { return {ToolErrorCode::InvalidArguments, std::move(message)}; }

void write_seconds(json::TextWriter& out, std::uint64_t frames, std::uint32_t rate) {
  out.f64(result_seconds(frames, rate));
}

// Describes a tab that holds a sound file; the view's start and end, in frames, are given as the
// selection in seconds.
void write_current_file(json::TextWriter& out, const DocumentTab& tab, const document::SoundFile& file,
                        std::uint64_t playhead) {
  const std::uint32_t rate = tab.sample_rate();
  out.begin_object().key("name").string(tab.name).key("kind").string("file");
  write_seconds(out.key("seconds"), file.audio->frames(), rate);
  out.key("sample_rate").u64(rate).key("channels").u64(file.audio->channels.size());
  out.key("markers").u64(file.markers->size()).key("selection").begin_object();
  write_seconds(out.key("start"), tab.view.start, rate);
  write_seconds(out.key("end"), tab.view.end, rate);
  out.end_object();
  write_seconds(out.key("playhead"), playhead, rate);
  out.end_object();
}

void write_current_session(json::TextWriter& out, const DocumentTab& tab, const session::Session& session,
                           std::uint64_t playhead) {
  // The total is summed over the tracks, so it counts every clip, even those beyond the limit that
  // list_clips applies.
  std::uint64_t clips = 0;
  for (const session::Track& track : session.tracks) {
    clips += track.clips.size();
  }
  out.begin_object().key("name").string(tab.name).key("kind").string("session");
  // The length and the playhead are converted with the session's own rate, the one its frames are
  // counted in.
  write_seconds(out.key("seconds"), session.length(), session.sample_rate);
  out.key("sample_rate").u64(session.sample_rate).key("tracks").u64(session.tracks.size()).key("clips").u64(clips);
  out.key("markers").u64(session.markers.size()).key("missing_files").u64(tab.missing_media.size());
  write_seconds(out.key("playhead"), playhead, session.sample_rate);
  out.end_object();
}

QueryOutcome app_status(const ToolEditor& editor, const DocumentTab* tab) {
  json::TextWriter out;
  out.begin_object().key("documents").begin_array();
  // All open documents are listed, whichever is in view; the one in view is described further
  // under "current".
  for (const DocumentTab& open : editor.tabs()) {
    out.begin_object().key("name").string(open.name).key("kind").string(open.is_session() ? "session" : "file");
    out.key("unsaved").boolean(!open.history.clean()).end_object();
  }
  out.end_array().key("current");
  // The key "current" has just been written and needs exactly one value, so each branch writes
  // one: null, a session object or a file object.
  if (tab == nullptr) {
    out.null();
  } else if (tab->is_session()) {
    write_current_session(out, *tab, *tab->session(), editor.play_position());
  } else {
    write_current_file(out, *tab, *tab->sound_file(), editor.play_position());
  }
  out.end_object();
  return done(fmt::format("{} documents open.", editor.tabs().size()),
              ai_connect::ToolData::of_text(std::move(out).take()));
}

// The file's range that the call names, from its times or the tab's selection.
std::expected<FrameRange, ToolError> file_range(const DocumentTab& tab, std::optional<double> start,
                                               std::optional<double> end) {
  // Dereferences the sound file, so the tab must hold one: get_loudness deals with sessions before
  // calling this, and get_peaks relies on the checks made before it runs.
  return resolve_range(start, end, FrameRange{tab.view.start, tab.view.end}, tab.sample_rate(),
                       tab.sound_file()->audio->frames());
}

QueryOutcome get_loudness(const RangeArgs& args, const DocumentTab& tab) {
  if (const session::Session* session = tab.session()) {
    // Refused instead of ignored, so that a caller who names a range does not take the loudness of
    // the whole mix for that of the range.
    if (args.start || args.end) {
      return invalid("A session is measured whole; leave out start and end.");
    }
    // The closure gets a clone of the session, so later edits in the editor do not reach the
    // measurement.
    return BackgroundQuery([copy = session->clone(), media = tab.media_cache]() mutable {
      return measure_mix_job(std::move(copy), std::move(media));
    });
  }
  const auto range = file_range(tab, args.start, args.end);
  if (!range) {
    return range.error();
  }
  // Captures the audio handle and the range by value and nothing of the tab, which may change or
  // close before the work runs.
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
  // Checked after the default is filled in, so a call without points passes with 100; 0 and 401
  // are both refused.
  if (points < 1 || points > kMaxPoints) {
    return invalid("points is 1 to 400.");
  }
  // The rate is read here, on the editor's side, because the closure must not go back to the tab
  // for it.
  return BackgroundQuery([samples = tab.sound_file()->audio, range = *range, points, rate = tab.sample_rate()]() mutable {
    return level_stats_job(std::move(samples), range.start, range.end, points, rate);
  });
}

QueryOutcome list_of(std::string_view noun, json::Value items) {
  // Counted before the items are moved into the data; afterwards the count would be lost.
  const std::size_t count = items.size();
  json::ObjectBuilder data;
  data.set(std::string(noun), std::move(items));
  return done(fmt::format("{} {}.", count, noun), data.take());
}

// The list {noun: [...]} written as text by `write_items`, which returns how
// many items it wrote.
template <class WriteItems>
QueryOutcome written_list(std::string_view noun, WriteItems write_items) {
  json::TextWriter out;
  out.begin_object().key(noun);
  // The count is that of the items written, so a session with 6000 clips reports "5000 clips."
  const std::size_t count = write_items(out);
  out.end_object();
  return done(fmt::format("{} {}.", count, noun), ai_connect::ToolData::of_text(std::move(out).take()));
}

QueryOutcome list_markers(const DocumentTab& tab) {
  const std::uint32_t rate = tab.sample_rate();
  return written_list("markers", [&](json::TextWriter& out) {
    // A session holds its markers itself while a file reaches them through a pointer; the template
    // takes either range, and both branches return the count.
    return tab.is_session() ? write_marker_items(out, tab.session()->markers, rate, kMaxListItems)
                            : write_marker_items(out, *tab.sound_file()->markers, rate, kMaxListItems);
  });
}

// The checks common to all tools, then `run` with the record and the tab.
template <class Record, class Run>
QueryOutcome with_checked(const ToolSpec& tool, const json::Value& args, const ToolEditor& editor, Run run) {
  // Runs before the handler, so a handler never sees arguments that failed to parse into its
  // record.
  auto call = check_call<Record>(tool, args, editor);
  if (!call) {
    return call.error();
  }
  // The tab is passed on as a pointer that may be null when no document is open. app_status tests
  // for that and list_effects ignores the tab; the other handlers dereference it and depend on
  // check_call having refused the call.
  return run(call->args, call->tab);
}

}  // namespace

QueryOutcome run_query_tool(const ToolSpec& tool, const json::Value& args, const ToolEditor* editor) {
  // Comes first because everything below dereferences the editor.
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
      return written_list("clips", [&](json::TextWriter& out) {
        return write_clip_items(out, *tab->session(), tab->missing_media, kMaxListItems);
      });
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
  // Reached only when no name matched, so an unknown tool is refused before its arguments are
  // looked at.
  return ToolError{ToolErrorCode::UnknownTool, "This app has no such tool."};
}

}  // namespace sound_app::ai
