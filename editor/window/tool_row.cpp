/*
 * Builds the tools and the summary line for the tab in view. Editor::render_tool_row takes one
 * copy of the preferences, writes the summary and then fills the items through the session or the
 * file branch. Both branches describe a button as a Tool, which tool_item turns into an element
 * with tooltip and click listener. A click changes nothing here: its Run passes the request on to
 * the editor's operations. What is lit or offered is worked out anew from the tab, the editor and
 * the preferences on each render.
 */
#include "editor/window/tool_row.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/fill_placeholders.h"
#include "editor/editor.h"
#include "editor/window/panel_colours.h"
#include "editor/window/time_text.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/mode.h"
#include "widgets/segmented.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor {
namespace {

using ui::components::tooltip::Tip;
using Run = std::function<void(Editor&, EditorContext&)>;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// One button before it is built. The add calls fill it in field order, so a new field belongs at
// the end or every call has to change. The label is only a view of its text; tool_button copies it
// into the element.
struct Tool {
  const char* id;
  ui::IconId icon;
  std::string_view label;
  Tip tip;
  bool selected = false;
  Run run;
};

// Copies the views into owned strings, so the tip does not depend on the texts it was made from.
// Passing {} for keys means no shortcut and still allows an also_called name after it.
Tip tip(std::string_view title, std::string_view detail, std::optional<std::string> keys = std::nullopt,
        std::optional<std::string_view> also_called = std::nullopt) {
  return {std::string(title), std::string(detail), std::move(keys),
          also_called ? std::optional<std::string>(*also_called) : std::nullopt};
}

// Takes the Tool by value because it is emptied piece by piece: run moves into the listener, tip
// into the tooltip. The id is a plain pointer and serves both the button and its tooltip.
ui::AnyElement tool_item(Tool tool, ui::ViewContext& cx, EditorContext& self) {
  ui::Div button = tool_button(tool.id, tool.icon, tool.label, tool.selected, cx)
                       .on_click(self.listener([run = std::move(tool.run)](Editor& e, const ui::ClickEvent&,
                                                                           ui::EventContext&, EditorContext& ecx) {
                         run(e, ecx);
                       }));
  return ui::kit::with_tooltip(tool.id, std::move(button), Tip::tooltip(std::move(tool.tip)), cx).into_any_element();
}

ui::AnyElement separator(ui::App& app) {
  return ui::div().w(1).h(20).mx(4).flex_shrink_0().bg(panel_colour(kSeparator, app)).into_any_element();
}

// The tool is captured by value, since the click comes long after the render that made this
// closure.
Run spectral_tool(SpectralTool tool) {
  return [tool](Editor& e, EditorContext& cx) { e.operations->set_spectral_tool(e, tool, cx); };
}

Run spectral_edit(SpectralEdit edit) {
  return [edit](Editor& e, EditorContext& cx) { e.operations->apply_spectral_edit(e, edit, cx); };
}

Run channel_switch(std::uint8_t channel) {
  return [channel](Editor& e, EditorContext& cx) { e.operations->toggle_selection_channel(e, channel, cx); };
}

// Expects Before or After: their values 0 and 1 are the indices of the two segments, while None
// would select a third one that is not there.
ui::AnyElement fix_compare(FixCompareState state, EditorContext& self) {
  const auto& t = texts();
  ui::components::segmented::SegmentedControl control("fix-compare");
  control.compact = true;
  control.segments = {{.text = std::string(t.before), .tip = tip(t.before, t.before_after_hint), .icon = {}},
                      {.text = std::string(t.after), .tip = tip(t.after, t.before_after_hint), .icon = {}}};
  control.selected = static_cast<std::size_t>(state);
  // The picked index travels on unchanged, so 0 must stay "before" and 1 "after" for whoever
  // handles the switch.
  control.on_change = self.listener([](Editor& e, std::size_t picked, ui::ViewContext&, EditorContext& ecx) {
    e.operations->switch_fix_compare(e, picked, ecx);
  });
  return std::move(control).into_any_element();
}

// Needs a tab that holds a sound file, which is dereferenced without a check; render_tool_row
// sends sessions elsewhere. The row runs from the spectrum switch over its drawing tools and the
// channel switches to either the band edits or the one-step fix.
void add_file_tools(std::vector<ui::AnyElement>& items, const document::DocumentTab& tab, const Editor& editor,
                    const ::shell::prefs::Preferences& prefs, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::App& app = cx.app();
  auto add = [&](Tool tool) { items.push_back(tool_item(std::move(tool), cx, self)); };
  add({"spectrum", "chart-column", t.spectrum, tip(t.spectrum, t.spectrum_hint, "shift-d", t.pro_spectral_display),
       prefs.spectrum, [](Editor& e, EditorContext& cx) { e.operations->toggle_spectrum(e, cx); }});
  if (prefs.spectrum) {
    items.push_back(separator(app));
    // The three drawing tools exclude one another: each compares itself with this one value, so at
    // most one is lit.
    const SpectralTool current = editor.spectral_tool;
    add({"spectral-box", "square", t.spectral_box, tip(t.spectral_box, t.spectral_box_hint),
         current == SpectralTool::Box, spectral_tool(SpectralTool::Box)});
    add({"spectral-paint", "brush", t.spectral_paint, tip(t.spectral_paint, t.spectral_paint_hint),
         current == SpectralTool::Paint, spectral_tool(SpectralTool::Paint)});
    add({"spectral-outline", "lasso", t.spectral_lasso, tip(t.spectral_lasso, t.spectral_lasso_hint),
         current == SpectralTool::Outline, spectral_tool(SpectralTool::Outline)});
    // Finding noise is an action and not a mode, hence the constant false for selected.
    add({"find-noise", "scan-search", t.find_noise, tip(t.find_noise, t.find_noise_hint, {}, t.spectral_auto_detect),
         false, [](Editor& e, EditorContext& cx) { e.operations->find_noise(e, cx); }});
  }
  const document::SoundFile& file = *tab.sound_file();
  if (file.audio->channels.size() == 2) {
    items.push_back(separator(app));
    // Bit 0 stands for the left channel and bit 1 for the right: a mask of 2 lights only the right
    // switch. The numbers given to channel_switch are the bit positions.
    const std::uint8_t mask = tab.view.channel_mask;
    add({"channel-left", "headphones", t.channel_left_short, tip(t.channel_left, t.channels_hint),
         (mask & 1u) != 0, channel_switch(0)});
    add({"channel-right", "headphones", t.channel_right_short, tip(t.channel_right, t.channels_hint),
         (mask & 2u) != 0, channel_switch(1)});
  }
  items.push_back(separator(app));
  // With the spectrum shown and a band in the view, the four edits replace the fix tool and its
  // compare switch; the early return keeps those two out.
  if (prefs.spectrum && tab.view.band) {
    add({"spectral-quieter", "volume-1", t.spectral_quieter, tip(t.spectral_quieter, t.spectral_quieter_hint), false,
         spectral_edit(SpectralEdit::Quieter)});
    add({"spectral-repair", "bandage", t.spectral_repair, tip(t.spectral_repair, t.spectral_repair_hint), false,
         spectral_edit(SpectralEdit::Repair)});
    add({"spectral-remove", "eraser", t.spectral_remove, tip(t.spectral_remove, t.spectral_remove_hint), false,
         spectral_edit(SpectralEdit::Remove)});
    add({"spectral-keep", "crop", t.spectral_keep, tip(t.spectral_keep, t.spectral_keep_hint), false,
         spectral_edit(SpectralEdit::Keep)});
    return;
  }
  add({"fix-recording", "wrench", t.fix_my_recording,
       tip(t.fix_my_recording, t.fix_my_recording_hint, {}, t.pro_restoration_chain), false,
       [](Editor& e, EditorContext& cx) { e.operations->fix_recording(e, cx); }});
  // The switch appears only while the fix is the current step or the next one to redo. Any other
  // step in between makes the state None and the switch goes away.
  if (const FixCompareState state = fix_compare_state(tab); state != FixCompareState::None) {
    items.push_back(fix_compare(state, self));
  }
}

// Clip time is offered only while clips are selected, and snapping and gap closing only in
// advanced mode. Each separator is added together with the group behind it, so a group left out
// leaves no doubled line.
void add_session_tools(std::vector<ui::AnyElement>& items, const document::DocumentTab& tab,
                       const ::shell::prefs::Preferences& prefs, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::App& app = cx.app();
  auto add = [&](Tool tool) { items.push_back(tool_item(std::move(tool), cx, self)); };
  add({"add-track", "plus", t.track, tip(t.add_track, t.add_track_hint), false,
       [](Editor& e, EditorContext& cx) { e.operations->add_track(e, cx); }});
  add({"insert-audio", "file-plus", t.insert_audio_ellipsis, tip(t.insert_audio_ellipsis, t.insert_audio_hint), false,
       [](Editor& e, EditorContext& cx) { e.operations->prompt_insert_audio(e, cx); }});
  add({"split", "scissors", t.split, tip(t.split, t.split_hint, "secondary-k"), false,
       [](Editor& e, EditorContext& cx) { e.operations->split(e, cx); }});
  if (!tab.view.selected_clips.empty()) {
    add({"clip-time", "gauge", t.clip_time_title,
         tip(t.clip_time_title, t.clip_time_explanation, {}, t.clip_stretch_and_pitch), false,
         [](Editor& e, EditorContext& cx) { e.operations->open_clip_time(e, cx); }});
  }
  if (ui::is_advanced_mode(app)) {
    items.push_back(separator(app));
    add({"snap", "magnet", t.snap, tip(t.snap, t.snap_hint), prefs.snap,
         [](Editor& e, EditorContext& cx) { e.operations->toggle_snap(e, cx); }});
    add({"ripple", "move-horizontal", t.close_gaps, tip(t.close_gaps, t.close_gaps_hint, {}, t.pro_ripple_delete),
         prefs.ripple, [](Editor& e, EditorContext& cx) { e.operations->toggle_ripple(e, cx); }});
  }
  items.push_back(separator(app));
  add({"mix-to-file", "audio-waveform", t.mix_to_new_file, tip(t.mix_to_new_file, t.mix_to_new_file_hint, {}, t.pro_mixdown),
       false, [](Editor& e, EditorContext& cx) { e.operations->mix_to_file(e, cx); }});
}

}  // namespace

// With the steps "open" and the fix, current 1 gives After; one undo makes current 0, the fix is
// then the step ahead and the answer is Before. The current step is tested first, so of two fixes
// in a row the one already applied decides. Whenever current is above 0 it must be a valid index
// into steps; the step ahead is checked against the size.
FixCompareState fix_compare_state(const document::DocumentTab& tab) {
  const std::string_view fix = texts().fix_my_recording;
  const document::History& history = tab.history;
  const std::size_t current = history.current;
  if (current > 0 && history.steps[current].label.text() == fix) return FixCompareState::After;
  if (current + 1 < history.steps.size() && history.steps[current + 1].label.text() == fix) return FixCompareState::Before;
  return FixCompareState::None;
}

ui::Div tool_button(std::string id, ui::IconId icon, std::string_view label, bool selected, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  const ui::Hsla text = panel_colour(kControlText, app);
  ui::Div button = ui::div()
                       .id(std::move(id))
                       .flex()
                       .flex_row()
                       .items_center()
                       .flex_shrink_0()
                       .h(28)
                       .px(10)
                       .gap(6)
                       .rounded(6)
                       .cursor(ui::CursorStyle::PointingHand)
                       .text_color(text)
                       .hover([hover = control_hover(app)](ui::StyleRefinement s) { return std::move(s).bg(hover); })
                       .child(ui::svg(icon.path()).size(16).text_color(text))
                       .child(ui::apply_text_role(ui::div().whitespace_nowrap(), ui::TextRole::CAPTION)
                                  .font_weight(500)
                                  .child(std::string(label)));
  // The selected background is set on top of the finished button. Each builder call consumes the
  // button, so the result has to be assigned back.
  if (selected) button = std::move(button).bg(control_selected(app));
  return button;
}

// Whole kilohertz are printed without a decimal, other rates with one: 8000 gives "8 kHz", and
// 11025 gives "11.0 kHz", since one decimal is all that is kept.
std::string rate_text(std::uint32_t rate) {
  if (rate % 1000 == 0) return fmt::format("{} kHz", rate / 1000);
  return fmt::format("{:.1f} kHz", rate / 1000.0);
}

// A tab without a session must have a sound file. The first channel gives the length for all of
// them; a buffer without channels counts as 0 frames, which also keeps front() from being called
// on an empty list.
std::string document_summary(const document::DocumentTab& tab) {
  const auto& t = texts();
  const std::uint32_t rate = tab.sample_rate();
  if (const session::Session* session = tab.session()) {
    return ui::fill_placeholders(t.track_count_and_rate,
                                 {{"n", std::to_string(session->tracks.size())}, {"rate", rate_text(rate)}});
  }
  const dsp::AudioBuffer& audio = *tab.sound_file()->audio;
  const std::size_t channels = audio.channels.size();
  const std::string_view channel_text = channels == 1 ? t.mono : channels == 2 ? t.stereo : t.many_channels;
  const std::uint64_t frames = audio.channels.empty() ? 0 : audio.channels.front().size();
  return fmt::format("{}, {}, {}", channel_text, rate_text(rate), length_text(frames, rate));
}

// Without a tab the row is empty, summary included. The summary and the tools read the same tab,
// and the one copy of the preferences keeps all the tools of a row in agreement.
ToolRow Editor::render_tool_row(ui::ViewContext& cx, EditorContext& self) {
  const document::DocumentTab* tab = tab_in_view();
  if (!tab) return {};
  const ::shell::prefs::Preferences prefs = ::shell::prefs::Preferences::current(cx.app());
  ToolRow row{.items = {}, .summary = document_summary(*tab)};
  if (tab->is_session()) {
    add_session_tools(row.items, *tab, prefs, cx, self);
  } else {
    add_file_tools(row.items, *tab, *this, prefs, cx, self);
  }
  return row;
}

}  // namespace sound_app::editor
