/*
 * Turns a call for a change or an export into a refusal or into a request with its question,
 * leaving the document as it is. plan_change_tool picks a branch by the tool's name, with_checked
 * reads the arguments and finds the tab, and the tool's function resolves times and names before
 * ask packs the result. A session's loudness match instead returns two callbacks, one to measure
 * and one to finish the question. Requests hold ids, frame positions and copied strings rather
 * than pointers into the tab, since they outlive the call.
 */
#include "ai_connect/change_tools.h"

#include <algorithm>
#include <utility>

#include "ai_connect/call_checks.h"
#include "ai_connect/effect_args.h"
#include "ai_connect/loudness_target_names.h"
#include "ai_connect/tool_jobs.h"
#include "ai_connect/tool_time.h"
#include "base/clock_time_text.h"
#include "base/fill_placeholders.h"
#include "base/utf8_chars.h"
#include "document/loudness_target_label.h"
#include "dsp/offline/loudness_targets.h"
#include "dsp/rack/rack_conversions.h"
#include "session/limits.h"
#include "texts/lookup.h"

namespace sound_app::ai {

namespace json = base::json;
using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using document::DocumentTab;

namespace {

constexpr std::size_t kMaxMarkerNameChars = 200;
constexpr std::uint64_t kSecondsPerDay = 86'400;

ToolError invalid(std::string message) { return {ToolErrorCode::InvalidArguments, std::move(message)}; }

const l10n::EditorTexts& editor_texts() { return l10n::texts<l10n::EditorTexts>(); }

// Records the tab's id and revision at the moment the request is worked out, because the user's
// answer comes later and the tab may differ by then. Selecting and exporting pass undoable as
// false, the edits as true.
ChangeAsk ask(const DocumentTab& tab, std::string text, bool undoable, ChangeRequest request) {
  return ChangeAsk{ApprovalQuestion{std::move(text), tab.name, undoable}, TabIdentity{tab.id, tab.document_revision},
                   std::move(request)};
}

// Only for a tab that holds a single file, as sound_file() is dereferenced unchecked. apply_effect
// branches off sessions before calling this; select_range and cut_range rely on their File rows in
// document_need.cpp.
std::uint64_t file_length(const DocumentTab& tab) { return tab.sound_file()->audio->frames(); }

// Fills only the start and end placeholders. Any other one in the text is left for the caller, as
// apply_effect does with its effect name.
std::string range_question(std::string_view text, std::uint64_t start, std::uint64_t end, std::uint32_t rate) {
  const std::string from = base::clock_time_text(start, rate);
  const std::string to = base::clock_time_text(end, rate);
  return ui::fill_placeholders(text, {{"start", from}, {"end", to}});
}

ChangeOutcome select_range(const SelectArgs& args, const DocumentTab& tab) {
  const std::uint32_t rate = tab.sample_rate();
  const auto start = seconds_to_frames(args.start, rate, file_length(tab));
  if (!start) {
    return start.error();
  }
  const auto end = seconds_to_frames(args.end, rate, file_length(tab));
  if (!end) {
    return end.error();
  }
  // The question shows the earlier time first while the request keeps the order given. With start
  // 5 s and end 2 s at 48000 Hz it reads from 2 s to 5 s, yet the request holds 240000 and 96000.
  std::string text =
      range_question(editor_texts().assistant_select_range, std::min(*start, *end), std::max(*start, *end), rate);
  return ask(tab, std::move(text), false, SelectRequest{*start, *end});
}

// The caller must have established that the tab is a session. Each refusal comes before the
// question is built, so the user is not asked about an effect the track cannot take.
ChangeOutcome track_effect(const EffectArgs& args, const DocumentTab& tab, const dsp::RackItem& item,
                           std::string label) {
  if (!args.track) {
    return invalid("In a session, name the track (from list_tracks).");
  }
  const session::Track* track = nullptr;
  for (const session::Track& candidate : tab.session()->tracks) {
    if (candidate.id == *args.track) {
      track = &candidate;
      break;
    }
  }
  if (track == nullptr) {
    return ToolError{ToolErrorCode::NotFound, "No track has that id; call list_tracks."};
  }
  // An empty result means the effect has no live form, so it is refused here rather than after
  // approval.
  std::optional<session::Effect> live = dsp::effect_from_rack_values(item.fx, item.values);
  if (!live) {
    return invalid("This effect changes the length and cannot run live on a track.");
  }
  const std::uint64_t most = session::SessionLimits{}.max_effects_per_rack;
  if (track->inserts.size() >= most) {
    return invalid(fmt::format("A track holds at most {} effects and this one is full; remove one first.", most));
  }
  std::string text =
      ui::fill_placeholders(editor_texts().assistant_track_effect, {{"effect", label}, {"track", track->name}});
  // The request keeps the track's id, not the pointer found above, which is good only as long as
  // the session's track list is unchanged.
  return ask(tab, std::move(text), true, TrackEffectRequest{std::move(label), track->id, std::move(*live)});
}

ChangeOutcome apply_effect(const EffectArgs& args, const DocumentTab& tab) {
  auto item = rack_item_from_effect_args(args.effect, args.amount, args.preset);
  if (!item) {
    return item.error();
  }
  // The label is taken before the item is moved into the request at the end.
  std::string label(dsp::effect_label(item->fx));
  if (tab.is_session()) {
    return track_effect(args, tab, *item, std::move(label));
  }
  // The visible part of the file is handed over as the range to fall back on. A session has
  // already returned above, so start and end play no part for a track effect.
  const auto range =
      resolve_range(args.start, args.end, FrameRange{tab.view.start, tab.view.end}, tab.sample_rate(), file_length(tab));
  if (!range) {
    return range.error();
  }
  std::string text = ui::fill_placeholders(
      range_question(editor_texts().assistant_apply_effect, range->start, range->end, tab.sample_rate()),
      {{"effect", label}});
  return ask(tab, std::move(text), true, FileEffectRequest{std::move(*item), std::move(label), range->start, range->end});
}

ChangeOutcome match_loudness(const LoudnessArgs& args, const DocumentTab& tab) {
  const auto index = parse_loudness_target(args.target);
  if (!index) {
    return index.error();
  }
  const dsp::LoudnessTarget& target = dsp::kLoudnessTargets[*index];
  std::string text =
      ui::fill_placeholders(editor_texts().assistant_match_loudness, {{"target", document::loudness_target_label(*index)}});
  // The gain for a session depends on the loudness of its whole mix, which must be measured first.
  // The measuring callback owns a clone of the session and its own hold on the media cache, so it
  // never reads the live tab from the background.
  if (const session::Session* session = tab.session()) {
    return MeasureThenAsk{
        [copy = session->clone(), media = tab.media_cache]() mutable {
          // Moving out of the captures makes this callback good for one run only.
          return mix_loudness_job(std::move(copy), std::move(media));
        },
        [question = ask(tab, std::move(text), true, SessionLoudnessRequest{}), target](double measured) mutable {
          // The gain is target less measured: a target of -16 and a mix at -20.5 give +4.5 dB, a
          // mix at -12 gives -4 dB.
          question.request = SessionLoudnessRequest{target.lufs, target.ceiling_db,
                                                    static_cast<float>(target.lufs - measured)};
          // The question is a capture, not a local, so it would be copied without the move; ask
          // can therefore be called once.
          return std::move(question);
        }};
  }
  // A file needs no measurement at this point: the item carries the target loudness and ceiling,
  // and the request holds no gain.
  dsp::RackItem item{dsp::RackEffectId::MatchLoudness,
                     {static_cast<float>(target.lufs), static_cast<float>(target.ceiling_db)}, true};
  item.normalize();
  return ask(tab, std::move(text), true, FileLoudnessRequest{std::move(item)});
}

ChangeOutcome cut_range(const CutArgs& args, const DocumentTab& tab) {
  // Unlike apply_effect, no view is passed here, so what happens to be visible cannot become the
  // range of a cut.
  const auto range = resolve_range(args.start, args.end, {}, tab.sample_rate(), file_length(tab));
  if (!range) {
    return range.error();
  }
  const l10n::EditorTexts& texts = editor_texts();
  // Ties each mode to its question and its step label, so a new mode is one more row plus the
  // wording of the refusal below.
  const struct {
    std::string_view mode;
    std::string_view question;
    std::string_view step;
  } modes[] = {
      {"delete", texts.assistant_ripple_delete, texts.history_delete},
      {"trim", texts.assistant_crop, texts.task_step_crop},
      {"silence", texts.assistant_silence, texts.history_make_silent},
  };
  const std::string mode = args.mode.value_or("delete");
  const auto chosen = std::ranges::find(modes, mode, [](const auto& row) { return row.mode; });
  if (chosen == std::end(modes)) {
    return invalid("mode is delete, trim or silence.");
  }
  std::string text = range_question(chosen->question, range->start, range->end, tab.sample_rate());
  // The step label is copied into a string because the row only views the text table.
  return ask(tab, std::move(text), true,
             CutRequest{mode, std::string(chosen->step), range->start, range->end});
}

ChangeOutcome add_marker(const MarkerArgs& args, const DocumentTab& tab, std::uint64_t playhead) {
  // Trimming comes before cutting, so leading white space does not use up the 200 characters, and
  // a name of white space alone ends up empty and is refused.
  const std::string_view name = base::first_chars(base::trim_white_space(args.name), kMaxMarkerNameChars);
  if (name.empty()) {
    return invalid("Give the marker a name.");
  }
  const std::uint32_t rate = tab.sample_rate();
  // A marker may lie past the end of the audio: the limit is a day or the document's length,
  // whichever is greater. A day at 96000 Hz is 8,294,400,000 frames, which is why the sum is done
  // in 64 bits.
  const std::uint64_t limit = std::max(tab.length_frames(), std::uint64_t{rate} * kSecondsPerDay);
  // Without a time the marker goes where the playhead was when the call ran, even if playback has
  // moved on before the user answers.
  std::uint64_t at = playhead;
  if (args.at) {
    const auto frames = seconds_to_frames(*args.at, rate, limit);
    if (!frames) {
      return frames.error();
    }
    at = *frames;
  }
  // Zero stays when no length is given.
  std::uint64_t length = 0;
  if (args.length) {
    const auto frames = seconds_to_frames(*args.length, rate, limit);
    if (!frames) {
      return frames.error();
    }
    length = *frames;
  }
  const std::string when = base::clock_time_text(at, rate);
  std::string text = ui::fill_placeholders(editor_texts().assistant_add_marker, {{"name", name}, {"at", when}});
  return ask(tab, std::move(text), true, MarkerRequest{std::string(name), at, length});
}

ChangeOutcome export_audio(const ExportArgs& args, const DocumentTab& tab) {
  // A missing format means wav24, while a format that is given but not found is refused rather
  // than replaced.
  const std::optional<audio::ExportPreset> preset = audio::find_export_preset(args.format.value_or("wav24"));
  if (!preset) {
    return invalid("That format is not available here; see the list in the tool's description.");
  }
  // Stays empty unless a target was named, which tells the export to leave the loudness alone.
  std::optional<session::LoudnessTarget> loudness;
  if (args.loudness) {
    const auto index = parse_loudness_target(*args.loudness);
    if (!index) {
      return index.error();
    }
    const dsp::LoudnessTarget& target = dsp::kLoudnessTargets[*index];
    loudness = session::LoudnessTarget{target.lufs, target.ceiling_db};
  }
  const std::string label = audio::export_label(preset->format);
  std::string text = ui::fill_placeholders(editor_texts().assistant_export, {{"format", label}});
  return ask(tab, std::move(text), false, ExportRequest{*preset, loudness});
}

// Runs the tool's function only once check_call has succeeded. The tab is dereferenced, so a tool
// sent through here must need a document.
template <class Record, class Run>
ChangeOutcome with_checked(const ToolSpec& tool, const json::Value& args, const ToolEditor& editor, Run run) {
  auto call = check_call<Record>(tool, args, editor);
  if (!call) {
    return call.error();
  }
  return run(call->args, *call->tab);
}

}  // namespace

// A new tool needs a branch here and a row in document_need.cpp; without that row its need counts
// as Nothing.
ChangeOutcome plan_change_tool(const ToolSpec& tool, const json::Value& args, const ToolEditor* editor) {
  if (editor == nullptr) {
    return window_not_open();
  }
  const std::string_view name = tool.name;
  if (name == "select_range") {
    return with_checked<SelectArgs>(tool, args, *editor, select_range);
  }
  if (name == "apply_effect") {
    return with_checked<EffectArgs>(tool, args, *editor, apply_effect);
  }
  if (name == "match_loudness") {
    return with_checked<LoudnessArgs>(tool, args, *editor, match_loudness);
  }
  if (name == "cut_range") {
    return with_checked<CutArgs>(tool, args, *editor, cut_range);
  }
  if (name == "add_marker") {
    // The lambda supplies the play position, which the shared two-argument form has no place for.
    return with_checked<MarkerArgs>(tool, args, *editor, [&](const MarkerArgs& record, const DocumentTab& tab) {
      return add_marker(record, tab, editor->play_position());
    });
  }
  if (name == "export_audio") {
    return with_checked<ExportArgs>(tool, args, *editor, export_audio);
  }
  return ToolError{ToolErrorCode::UnknownTool, "This app has no such tool."};
}

}  // namespace sound_app::ai
