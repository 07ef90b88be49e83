/*
 * Builds the cards of the AI Connect page from the live session and the optional assistant setup.
 * ai_connect_page finds the session, draws its card with the switch and the status, and then turns
 * the session's page state into a model from which assistant_cards draws the remaining cards.
 * Handlers receive a weak handle to the session instead of the reference used for drawing. Nothing
 * is stored here; the state lives in the session.
 */
#include "shell/settings/ai_connect_page.h"

#include <algorithm>

#include "base/fill_placeholders.h"
#include "shell/settings/setting_rows.h"
#include "shell/settings/settings_environment.h"
#include "shell/settings/settings_layout.h"
#include "texts/lookup.h"
#include "ui/kit/toggles.h"
#include "widgets/button.h"

namespace shell::settings {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonVariant;

const l10n::AiConnectTexts& texts() { return l10n::texts<l10n::AiConnectTexts>(); }

std::string with_app(std::string_view text, const std::string& display_name) {
  return ui::fill_placeholders(text, {{"app", display_name}});
}

// The session reference serves only to read values while the card is built. What a later click
// needs goes through the weak handle, which does not keep the session alive.
ui::AnyElement session_card(const ai::Session& session, ui::WeakEntity<ai::Session> weak,
                            const std::string& display_name, ui::ViewContext& cx) {
  // A session may exist without a server, so it is the server that decides whether the switch
  // shows as on.
  const bool on = session.server != nullptr;
  std::vector<ui::AnyElement> rows;
  rows.push_back(section_title(with_app(texts().intro, display_name), cx));
  rows.push_back(setting_row(std::string(texts().on_for_session), with_app(texts().on_for_session_hint, display_name),
                             ui::kit::switch_control(std::string(ai::page::kSessionSwitchId), on,
                                                     ai::page::ai_connect_switch_handler([](ui::App& app, bool turn_on) { ai::with_session(turn_on, app); }), cx)
                                 .into_any_element(),
                             cx));
  // The status is a row with a title only, worded by ai_connect_status from the same session.
  rows.push_back(setting_row(ai_connect_status(session, display_name), std::nullopt, std::nullopt, cx));
  // The row for withdrawing the permission appears only while the server runs and changes have
  // been allowed for the session; otherwise there is nothing to ask about again.
  if (on && session.allow_changes_for_session) {
    rows.push_back(setting_row(std::string(texts().changes_allowed), std::nullopt,
                               Button(std::string(ai::page::kAskAgainId), std::string(texts().ask_every_time))
                                   .with_variant(ButtonVariant::Secondary)
                                   .with_on_click(ai::page::ask_every_time_handler(weak))
                                   .into_any_element(),
                               cx));
  }
  return settings_group(cx, std::move(rows)).into_any_element();
}

// Gives two cards in a fixed order: the assistants with their setup buttons, and the settings to
// copy for other programs. All wording comes from the model; the environment and the update
// function are only passed on to the buttons.
std::vector<ui::AnyElement> assistant_cards(const ai::page::SetupPageModel& model,
                                            const std::shared_ptr<const ai::page::SetupPageEnvironment>& environment,
                                            const ai::page::PageUpdate& update, ui::ViewContext& cx) {
  std::vector<ui::AnyElement> rows;
  rows.push_back(setting_row(model.heading, model.hint, std::nullopt, cx));
  if (model.temporary_place) rows.push_back(section_title(*model.temporary_place, cx));
  for (const ai::page::AssistantRowModel& assistant : model.rows) {
    // The strip of buttons is handed over even when an assistant has none; the row then holds an
    // empty control.
    ui::Div buttons = ui::div().flex_row().gap(8);
    for (const ai::page::SetupButtonModel& button : assistant.buttons) {
      buttons = std::move(buttons).child(ai::page::setup_button(update, environment, button));
    }
    rows.push_back(setting_row(assistant.name, assistant.state_text, std::move(buttons).into_any_element(), cx));
  }
  if (model.notice) rows.push_back(section_title(*model.notice, cx));
  std::vector<ui::AnyElement> others;
  others.push_back(setting_row(model.others_title, model.others_text,
                               ai::page::copy_settings_button(update, environment, model.copy_label).into_any_element(),
                               cx));
  std::vector<ui::AnyElement> cards;
  cards.push_back(settings_group(cx, std::move(rows)).into_any_element());
  cards.push_back(settings_group(cx, std::move(others)).into_any_element());
  return cards;
}

}  // namespace

std::string ai_connect_status(const ai::Session& session, const std::string& display_name) {
  // The failure flag matters only while no server exists: a running server outranks a start that
  // failed earlier.
  if (session.server == nullptr) {
    return session.start_failed ? with_app(texts().could_not_start, display_name) : std::string(texts().off);
  }
  if (session.connections.empty()) return std::string(texts().waiting);
  std::vector<std::string> clients;
  for (const ai::ConnectionEntry& connection : session.connections) {
    // A connection that gave no client name counts as an empty name, so several such connections
    // merge into one entry.
    const std::string client = connection.client ? *connection.client : std::string();
    // The linear search keeps the order of first appearance, which a sorted set would lose:
    // connections from B, A, B give "B, A".
    if (std::ranges::find(clients, client) == clients.end()) clients.push_back(client);
  }
  std::string joined;
  for (const std::string& client : clients) joined += (joined.empty() ? "" : ", ") + client;
  return ui::fill_placeholders(texts().connected_clients, {{"clients", joined}});
}

std::vector<ui::AnyElement> ai_connect_page(ui::ViewContext& cx) {
  ui::App& app = cx.app();
  const auto session = ai::find_session(app);
  // Without a session there is nothing to read or switch, so the page has no cards at all.
  if (!session) return {};
  const SettingsEnvironment environment =
      app.has_global<SettingsEnvironment>() ? app.global<SettingsEnvironment>() : SettingsEnvironment{};
  std::vector<ui::AnyElement> cards;
  cards.push_back(session_card(session->read(app), session->downgrade(), environment.display_name, cx));
  // The session card does not depend on the assistant setup, so it is returned alone where the
  // environment offers none.
  if (!environment.assistant_setup) return cards;
  // The model is computed inside update because it is made from the session's own page state,
  // s.page. It is returned by value, so the cards are built after the update has ended.
  const ai::page::SetupPageModel model = session->update(app, [&](ai::Session& s, ui::Context<ai::Session>&) {
    return ai::page::setup_page_model(s.page, *environment.assistant_setup);
  });
  // The update function is bound to the same page member the model was made from, so what the
  // buttons change is what the next model reads.
  for (ui::AnyElement& card : assistant_cards(model, environment.assistant_setup,
                                              ai::page::page_update_of(session->downgrade(), &ai::Session::page), cx)) {
    cards.push_back(std::move(card));
  }
  return cards;
}

}  // namespace shell::settings
