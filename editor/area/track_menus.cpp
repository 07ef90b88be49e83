/*
 * Builds the popup menus of the editor area: loudness targets, live effects, automation lanes and
 * the actions on a track. Each function fills a menu with entries whose callbacks run later, when
 * an entry is chosen, so they hold copies of ids and a weak editor handle instead of references
 * into the session. Choices about a track or a lane go back through an update of the editor, while
 * a loudness target changes the preferences and an effect is sent as an action to the window.
 */
#include "editor/area/track_menus.h"

#include <string_view>

#include <fmt/format.h>

#include "actions/action_types.h"
#include "base/log.h"
#include "document/loudness_target_label.h"
#include "dsp/offline/loudness_targets.h"
#include "editor/area/area_input.h"
#include "editor/editor.h"
#include "editor/panels/panel_tables.h"
#include "prefs/preferences_update.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "widgets/menu.h"

namespace sound_app::editor {
namespace {

using ui::components::menu::closing_first;
using ui::components::menu::Menu;
using ui::components::menu::MenuEntry;
using ui::components::menu::menu_handler;
using ui::components::menu::MenuSeparator;

// The menu lists the presets from 0 up to this one, so the enum and the target table must share
// their numbering, and a preset placed after it would not be listed.
constexpr auto kLastTarget = static_cast<std::uint8_t>(::shell::prefs::LoudnessPreset::Audiobook);
constexpr std::size_t kLanesBeforeSeparator = 2;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Used for the entries that act on a track or a lane. Their actions own all they need, so they do
// not depend on the menu's data still being there.
MenuEntry entry(std::string id, std::string_view label, const ui::kit::PopoverHandle& popup,
                std::function<void(ui::ViewContext&)> action) {
  return MenuEntry(std::move(id), std::string(label), closing_first(popup, menu_handler(std::move(action))));
}

// An entry whose action runs while the menu is still open, which closes after it.
MenuEntry acting_entry(std::string id, std::string_view label, const ui::kit::PopoverHandle& popup,
                       std::function<void(ui::ViewContext&)> action) {
  return MenuEntry(std::move(id), std::string(label),
                   menu_handler([popup, action = std::move(action)](ui::ViewContext& cx) {
                     // The action comes before the close, so it runs with the menu still in place;
                     // the popup handle is captured by value for the call after it.
                     action(cx);
                     popup.close(cx.app());
                   }));
}

// Runs `body` in an update of the editor; nothing once it has gone.
template <typename Body>
void in_editor(const ui::WeakEntity<Editor>& editor, ui::App& app, Body body) {
  (void)Editor::listener(editor, app, std::move(body));
}

// Hands the track to the area input's `handler`; without an input only the log tells.
void through_input(const TrackMenuOwner& owner, ui::App& app, std::string_view name,
                   void (AreaInput::*handler)(Editor&, std::uint64_t, EditorContext&)) {
  in_editor(owner.editor, app, [&](Editor& e, EditorContext& cx) {
    // Tested when the entry is chosen, not when the menu is built, so the entry is listed either
    // way.
    if (!e.area_input) {
      ORV_LOG_DEBUG("sound_app::editor", "{} is not part of this build yet", name);
      return;
    }
    (e.area_input->*handler)(e, owner.track_id, cx);
  });
}

}  // namespace

ui::AnyElement loudness_target_menu(const ui::kit::PopoverHandle& popup) {
  Menu menu;
  // The bound is inclusive and the index is 8 bits wide, so the last preset must stay below 255 or
  // the index would wrap and the loop never end.
  for (std::uint8_t index = 0; index <= kLastTarget; ++index) {
    menu.items.emplace_back(acting_entry(fmt::format("target-{}", dsp::loudness_target(index).name),
                                         document::loudness_target_label(index), popup, [index](ui::ViewContext& c) {
                                           ::shell::prefs::update_preferences(c.app(), [index](::shell::prefs::Preferences& next) {
                                             next.loudness = static_cast<::shell::prefs::LoudnessPreset>(index);
                                           });
                                         }));
  }
  return std::move(menu).into_any_element();
}

ui::AnyElement insert_effect_menu(const ui::kit::PopoverHandle& popup) {
  Menu menu;
  // The entries follow the order of the effect table; the effect's text serves as the entry's id
  // and its label is what the user reads.
  for (const dsp::RackEffectId id : panels::LIVE_EFFECTS) {
    menu.items.emplace_back(acting_entry(std::string(dsp::rack_effect_text(id)), dsp::effect_label(id), popup,
                                         [id](ui::ViewContext& c) { ui::dispatch_action(c.window(), c.app(), sound::OpenEffect(id)); }));
  }
  return std::move(menu).into_any_element();
}

ui::AnyElement automation_lane_menu(const ui::kit::PopoverHandle& popup, const LaneMenuOwner& owner) {
  Menu menu;
  for (std::size_t n = 0; n < owner.lanes.size(); ++n) {
    const auto& [lane, label] = owner.lanes[n];
    // Ids count the lanes by position, while the action captures a copy of the lane itself, so it
    // stays valid after `owner` is gone.
    MenuEntry item = entry(fmt::format("lane-{}", n), label, popup, [editor = owner.editor, track = owner.track_id,
                                                                   lane](ui::ViewContext& c) {
      in_editor(editor, c.app(), [&](Editor& e, EditorContext& cx) { e.show_automation_lane(track, lane, cx); });
    });
    if (owner.open == lane) item.icon = ui::IconId("check");
    menu.items.emplace_back(std::move(item));
    // Splits off the first two lanes only when more follow: two lanes get no line, three get one
    // after the second. Without the size test the line could end the menu or double the one before
    // the hide entry.
    if (n + 1 == kLanesBeforeSeparator && owner.lanes.size() > kLanesBeforeSeparator) menu.items.emplace_back(MenuSeparator{});
  }
  // Offered only while a lane is open; passing no lane to show_automation_lane is how hiding is
  // asked for.
  if (owner.open) {
    menu.items.emplace_back(MenuSeparator{});
    menu.items.emplace_back(entry("lane-hide", texts().hide_lane, popup,
                                  [editor = owner.editor, track = owner.track_id](ui::ViewContext& c) {
                                    in_editor(editor, c.app(), [&](Editor& e, EditorContext& cx) {
                                      e.show_automation_lane(track, std::nullopt, cx);
                                    });
                                  }));
  }
  return std::move(menu).into_any_element();
}

ui::AnyElement track_context_menu(const ui::kit::PopoverHandle& popup, const TrackMenuOwner& owner) {
  // Makes the action for one entry from a handler of the area input. The name is kept as a view,
  // which holds because the calls below pass string literals.
  const auto run = [owner](std::string_view name, void (AreaInput::*handler)(Editor&, std::uint64_t, EditorContext&)) {
    return [owner, name, handler](ui::ViewContext& c) { through_input(owner, c.app(), name, handler); };
  };
  Menu menu;
  menu.items.emplace_back(entry("rename", texts().rename_track, popup, run("rename_track", &AreaInput::rename_track)));
  menu.items.emplace_back(
      entry("duplicate", texts().duplicate_track, popup, run("duplicate_track", &AreaInput::duplicate_track)));
  menu.items.emplace_back(MenuSeparator{});
  // Deleting stands apart behind a separator and is marked as dangerous, unlike the two entries
  // above it.
  menu.items.emplace_back(
      entry("delete", texts().delete_track, popup, run("delete_track", &AreaInput::delete_track)).with_danger(true));
  return std::move(menu).into_any_element();
}

}  // namespace sound_app::editor
