// The effect, export, info and batch sheets on the real editor: what their openers start from,
// and what the editor does with what their buttons hand back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "document/unsaved_work.h"
#include "document/document_value.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/sheets/sheet_requests.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/sheet_window.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"
#include "texts/lookup.h"
#include "ui/kit/layers.h"
#include "widgets/toast.h"

namespace sound_app::editor {
namespace {

using dsp::RackEffectId;
using testing::EditorFixture;

// A session of one track (id 1) whose one insert holds `effect`.
document::DocumentTab session_with_insert(session::Effect effect) {
  document::DocumentTab tab = testing::session_tab(1);
  document::Document doc = tab.document();
  auto& s = std::get<session::Session>(doc.body);
  session::Track track = s.tracks[0];
  track.inserts.push_back({.effect = std::move(effect)});
  s.tracks.set(0, track);
  return document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s.zsound", {});
}

class EditorSheetsB : public ::testing::Test {
 protected:
  std::size_t open_sheets() { return ui::kit::open_sheet_count(f.h.window()); }
  void click(std::string_view id) { sheets::testing::click_last(f.h, id); }
  std::optional<std::size_t> selected(std::string_view control) {
    return sheets::testing::checked_segment(f.h.window(), control);
  }
  template <typename Body>
  void on_editor(Body body) {
    f.run([&](Editor& e, EditorContext& cx) { body(e, cx); });
  }
  std::size_t steps() { return f.tab(0).history.steps.size(); }
  const session::Session& session() { return *f.tab(0).session(); }
  // A session of one track (id 1) with an amplify insert.
  void open_session_with_insert() { f.open(session_with_insert(session::Effect::with_defaults(session::EffectKind::Gain))); }
  sheets::InsertChange gain_change(float db) {
    const std::vector<float> values{db};
    return {.track_id = 1,
            .insert_index = 0,
            .effect = *dsp::effect_from_rack_values(RackEffectId::Amplify, values),
            .values = values,
            .kind = RackEffectId::Amplify};
  }
  const l10n::EditorTexts& texts() const { return l10n::texts<l10n::EditorTexts>(); }

  EditorFixture f;
  base::testing::CapturedLog log{base::log::Level::Debug};
};

TEST_F(EditorSheetsB, ExportStartsFromTheFileNameOrTheTitleTag) {
  f.open(testing::file_tab(4800, "Recording"));
  on_editor([](Editor& e, EditorContext& cx) { e.open_export_sheet(cx); });
  EXPECT_EQ(f.h.text("export-title"), "") << "an unsaved recording has no title";
  click("sheet-cancel");

  f.open(testing::file_tab(4800, "talk.final.wav", false, std::filesystem::path("/in/talk.final.wav")));
  on_editor([](Editor& e, EditorContext& cx) { e.open_export_sheet(cx); });
  EXPECT_EQ(f.h.text("export-title"), "talk.final");
  EXPECT_EQ(f.h.find("export-stems"), nullptr);
  EXPECT_EQ(selected("export-loudness"), 0u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  // OK hands the export on, which asks where to write it (the script cancels: nothing is written).
  ASSERT_EQ(f.panels->save_options.size(), 1u);
  EXPECT_EQ(f.panels->save_options[0].folder, std::filesystem::path("/in"));
  EXPECT_EQ(f.panels->save_options[0].suggested_name.rfind("talk.final.", 0), 0u);

  f.update([](Editor& e, EditorContext&) {
    document::Document next = e.active()->document();
    document::set_document_tags(next, {.title = "Episode 4", .artist = "Me", .album = "", .comment = "", .picture = {}});
    (void)e.active()->commit(std::move(next), std::string_view("Tags"), e.active()->view, {});
  });
  on_editor([](Editor& e, EditorContext& cx) { e.open_export_sheet(cx); });
  EXPECT_EQ(f.h.text("export-title"), "Episode 4");
  EXPECT_EQ(f.h.text("export-artist"), "Me");
}

TEST_F(EditorSheetsB, ASessionsExactTargetChoosesItsLoudness) {
  struct Row {
    session::LoudnessTarget target;
    std::size_t segment;
  };
  for (const Row& row : {Row{{-16, -1}, 2}, Row{{-16, -1.5}, 0}, Row{{-24, -2}, 4}}) {
    document::DocumentTab tab = testing::session_tab(1);
    document::Document doc = tab.document();
    std::get<session::Session>(doc.body).loudness_target = row.target;
    f.open(document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s.zsound",
                                           {}));
    on_editor([](Editor& e, EditorContext& cx) { e.open_export_sheet(cx); });
    EXPECT_EQ(selected("export-loudness"), row.segment) << row.target.lufs << " " << row.target.true_peak_db;
    EXPECT_NE(f.h.find("export-stems"), nullptr);
    EXPECT_EQ(f.h.text("export-title"), "") << "a session without a file has no title";
    click("sheet-cancel");
  }
}

TEST_F(EditorSheetsB, FileInfoRecordsOneStepOnlyWhenSomethingChanged) {
  f.open(testing::file_tab(4800));
  on_editor([](Editor& e, EditorContext& cx) { e.open_info_sheet(cx); });
  EXPECT_EQ(f.h.text("info-title"), "");
  EXPECT_EQ(f.h.find("info-cover-remove"), nullptr);
  click("sheet-ok");
  EXPECT_EQ(steps(), 1u);
  const auto picture = audio::Picture::from_bytes({0xFF, 0xD8, 0xFF, 0xE0});
  on_editor([&](Editor& e, EditorContext& cx) {
    e.apply_file_info({.title = "New", .artist = "", .album = "", .comment = "", .picture = picture}, cx);
  });
  ASSERT_EQ(steps(), 2u);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), texts().history_file_info);
  EXPECT_EQ(document::tag_text(f.tab(0).document().metadata, "title"), "New");
  on_editor([](Editor& e, EditorContext& cx) { e.open_info_sheet(cx); });
  EXPECT_EQ(f.h.text("info-title"), "New");
  click("sheet-ok");
  EXPECT_EQ(steps(), 2u) << "unchanged";
  on_editor([](Editor& e, EditorContext& cx) { e.open_info_sheet(cx); });
  click("info-cover-remove");
  click("sheet-ok");
  ASSERT_EQ(steps(), 3u);
  EXPECT_FALSE(f.tab(0).document().picture.has_value());
}

TEST_F(EditorSheetsB, TheRackItemIsReplacedOnlyWhileItIsWhatTheSheetOpenedOn) {
  f.open(testing::file_tab(4800));
  const dsp::RackItem gate{.fx = RackEffectId::Gate, .values = {-30, 2, 200, -40}, .on = true};
  f.update([&](Editor& e, EditorContext&) { e.active()->rack = {gate}; });
  // Another kind opens on its defaults and keeps the gate.
  on_editor([](Editor& e, EditorContext& cx) { e.open_effect_sheet(RackEffectId::Compressor, 0, cx); });
  EXPECT_EQ(f.h.text("effect-rack"), texts().add_to_rack);
  click("effect-rack");
  ASSERT_EQ(f.tab(0).rack.size(), 2u);
  EXPECT_EQ(f.tab(0).rack[0], gate);
  EXPECT_EQ(f.tab(0).rack[1].fx, RackEffectId::Compressor);
  EXPECT_EQ(f.read().right_panel_page, kEffectsPage);
  ASSERT_TRUE(f.h.app().global<ui::ToastState>().current);
  EXPECT_EQ(f.h.app().global<ui::ToastState>().current->message, texts().added_to_rack);

  // The same kind updates it in place.
  on_editor([](Editor& e, EditorContext& cx) { e.open_effect_sheet(RackEffectId::Gate, 0, cx); });
  EXPECT_EQ(f.h.text("effect-rack"), texts().update_rack);
  EXPECT_NE(f.h.text("slider-param-0").find("-30"), std::string::npos);
  click("effect-reset");
  click("effect-rack");
  ASSERT_EQ(f.tab(0).rack.size(), 2u);
  EXPECT_EQ(f.tab(0).rack[0].values, dsp::effect_param_specs(RackEffectId::Gate));

  // Switched off meanwhile: the sheet's item goes at the end instead.
  on_editor([](Editor& e, EditorContext& cx) { e.open_effect_sheet(RackEffectId::Gate, 0, cx); });
  on_editor([](Editor& e, EditorContext& cx) { e.set_rack_item_on(0, false, cx); });
  click("effect-rack");
  ASSERT_EQ(f.tab(0).rack.size(), 3u);
  EXPECT_FALSE(f.tab(0).rack[0].on);
}

TEST_F(EditorSheetsB, ARackRowOpensTheSheetOfItsOwnItemAndAGoneRowAFreshAmplify) {
  on_editor([](Editor& e, EditorContext& cx) { e.edit_rack_item(0, cx); });
  EXPECT_EQ(open_sheets(), 0u) << "no document";
  f.open(testing::file_tab(4800));
  const dsp::RackItem gate{.fx = RackEffectId::Gate, .values = {-30, 2, 200, -40}, .on = true};
  const dsp::RackItem amplify{.fx = RackEffectId::Amplify, .values = {4}, .on = true};
  f.update([&](Editor& e, EditorContext&) { e.active()->rack = {gate, amplify}; });
  on_editor([](Editor& e, EditorContext& cx) { e.edit_rack_item(1, cx); });
  ASSERT_EQ(open_sheets(), 1u);
  EXPECT_EQ(f.h.text("effect-rack"), texts().update_rack);
  EXPECT_NE(f.h.text("slider-param-0").find("4"), std::string::npos);
  // A file's effect sheet has no Cancel of its own; it closes as every sheet does.
  f.h.app().update([&](ui::App&) { ui::kit::close_top_sheet(f.h.window()); });
  f.settle();
  ASSERT_EQ(open_sheets(), 0u);

  on_editor([](Editor& e, EditorContext& cx) { e.edit_rack_item(2, cx); });
  ASSERT_EQ(open_sheets(), 1u) << "a row past the rack";
  EXPECT_NE(f.h.text("sheet-body").find(dsp::effect_label(RackEffectId::Amplify)), std::string::npos);
  EXPECT_EQ(f.h.text("effect-rack"), texts().add_to_rack) << "a new item with the defaults";
  click("effect-rack");
  ASSERT_EQ(f.tab(0).rack.size(), 3u);
  EXPECT_EQ(f.tab(0).rack[1], amplify);
  EXPECT_EQ(f.tab(0).rack[2].values, dsp::effect_param_specs(RackEffectId::Amplify));
}

TEST_F(EditorSheetsB, ASessionOpensNoFileSheetButItsInserts) {
  open_session_with_insert();
  on_editor([](Editor& e, EditorContext& cx) { e.open_effect_sheet(RackEffectId::Amplify, std::nullopt, cx); });
  EXPECT_EQ(open_sheets(), 0u);
  on_editor([](Editor& e, EditorContext& cx) { e.edit_track_effect(1, 1, cx); });
  EXPECT_EQ(open_sheets(), 0u) << "no such insert";
  on_editor([](Editor& e, EditorContext& cx) { e.edit_track_effect(2, 0, cx); });
  EXPECT_EQ(open_sheets(), 0u) << "no such track";
  on_editor([](Editor& e, EditorContext& cx) { e.edit_track_effect(1, 0, cx); });
  EXPECT_EQ(open_sheets(), 1u);
  EXPECT_NE(f.h.find("effect-remove"), nullptr);
  click("effect-remove");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_TRUE(session().tracks[0].inserts.empty());
  EXPECT_EQ(steps(), 2u);
}

TEST_F(EditorSheetsB, QuickChangesOfAnInsertMergeIntoOneStep) {
  open_session_with_insert();
  for (int i = 0; i < 10; ++i) {
    on_editor([&](Editor& e, EditorContext& cx) { e.update_track_insert(gain_change(static_cast<float>(i)), cx); });
    f.h.advance(std::chrono::milliseconds(60));
  }
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(session().tracks[0].inserts[0].effect.param(0), 9.0f);
  f.h.advance(std::chrono::milliseconds(700));
  on_editor([&](Editor& e, EditorContext& cx) { e.update_track_insert(gain_change(-3), cx); });
  EXPECT_EQ(steps(), 3u);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), texts().history_track_effects);
}

TEST_F(EditorSheetsB, ResetOfAnInsertIsOneStep) {
  session::Effect compressor = session::Effect::with_defaults(session::EffectKind::Compressor);
  for (std::size_t p = 0; p < 4; ++p) (void)compressor.set_param(p, 0.5f * static_cast<float>(p + 1));
  f.open(session_with_insert(compressor));
  on_editor([](Editor& e, EditorContext& cx) { e.open_effect_sheet_for_entry(1, 0, cx); });
  click("effect-reset");
  EXPECT_EQ(steps(), 2u);
  // The rack's defaults, which are not the stored record's own everywhere.
  EXPECT_EQ(session().tracks[0].inserts[0].effect,
            *dsp::effect_from_rack_values(RackEffectId::Compressor, dsp::effect_param_specs(RackEffectId::Compressor)));
  click("effect-done");
  EXPECT_EQ(open_sheets(), 0u);
}

TEST_F(EditorSheetsB, AnInsertOfAnotherKindIsLeftAlone) {
  open_session_with_insert();
  f.update([](Editor& e, EditorContext&) {
    document::Document next = e.active()->document();
    auto& s = std::get<session::Session>(next.body);
    s.tracks.edit(0).inserts[0].effect = session::Effect::with_defaults(session::EffectKind::Reverb);
    (void)e.active()->commit(std::move(next), std::string_view("Swap"), e.active()->view, {});
  });
  const std::size_t before = steps();
  on_editor([&](Editor& e, EditorContext& cx) {
    e.update_track_insert(gain_change(6), cx);
    e.remove_track_insert(1, 0, RackEffectId::Amplify, cx);
  });
  EXPECT_EQ(steps(), before);
  EXPECT_EQ(session().tracks[0].inserts.size(), 1u);
  EXPECT_EQ(session().tracks[0].inserts[0].effect.kind(), session::EffectKind::Reverb);
}

// The effect sheet's Preview on the editor's own play module, over the fake device library.
// While the insert's session plays, each parameter of a changed insert goes to the running mix
// as its own command, addressed by track position, insert and parameter; otherwise none goes.
TEST_F(EditorSheetsB, AnInsertChangeReachesTheRunningMixParameterByParameter) {
  document::DocumentTab two_tracks = session_with_insert(session::Effect::with_defaults(session::EffectKind::Gain));
  {
    document::Document doc = two_tracks.document();
    auto& s = std::get<session::Session>(doc.body);
    session::Track second = s.tracks[0];
    second.id = 2;
    second.inserts = {{.effect = session::Effect::with_defaults(session::EffectKind::Gain)},
                      {.effect = session::Effect::with_defaults(session::EffectKind::Compressor)}};
    s.tracks.push_back(second);
    two_tracks = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s.zsound", {});
  }
  f.open(std::move(two_tracks));
  std::unique_ptr<play::testing::CommandTap> tap;
  std::shared_ptr<engine::EngineStatus> status;
  f.update([&](Editor& e, EditorContext&) {
    auto tapped = play::testing::tapped_player(48000, e.play_links->clock);
    tap = std::move(tapped.tap);
    status = tapped.status;
    e.play.player.emplace(std::move(tapped.player));
    e.play.player->source = play::PlaySource{{}, 0, e.active()->id, 48000, false};
  });
  const std::uint8_t params = session::Effect::param_count(session::EffectKind::Compressor);
  ASSERT_GT(params, 1u);
  session::Effect compressor = session::Effect::with_defaults(session::EffectKind::Compressor);
  // Each change lowers the threshold by a decibel, so that every one is recorded.
  const auto change = [&] {
    dsp::RackItem item = dsp::effect_param_values(compressor);
    item.values[0] -= 1.0f;
    compressor = *dsp::effect_from_rack_values(RackEffectId::Compressor, item.values);
    on_editor([&](Editor& e, EditorContext& cx) {
      e.update_track_insert({.track_id = 2, .insert_index = 1, .effect = compressor, .values = item.values,
                             .kind = RackEffectId::Compressor},
                            cx);
    });
    std::vector<engine::EngineCommand> params_sent;
    for (const engine::EngineCommand& command : tap->drain()) {
      if (command.command_kind() == engine::CommandKind::EffectParam) params_sent.push_back(command);
    }
    return params_sent;
  };

  status->playing.store(1);
  const std::vector<engine::EngineCommand> sent = change();
  ASSERT_EQ(sent.size(), params);
  for (std::uint8_t p = 0; p < params; ++p) {
    EXPECT_EQ(sent[p].word1, 1u) << "the second track's position";
    EXPECT_EQ(sent[p].word2, 1u);
    EXPECT_EQ(sent[p].word3, p);
    EXPECT_EQ(sent[p].value, compressor.param(p).value_or(0.0f));
  }
  status->playing.store(0);
  EXPECT_TRUE(change().empty()) << "paused";
  status->playing.store(1);
  f.update([](Editor& e, EditorContext&) { e.play.player->source->tab_id += 1; });
  EXPECT_TRUE(change().empty()) << "another tab plays";
}

class EffectPreview : public ::testing::Test {
 protected:
  ~EffectPreview() override { document::UNSAVED_WORK.store(false); }
  std::string preview_label() { return f.h.text("effect-preview"); }
  void click(std::string_view id) { sheets::testing::click_last(f.h, id); }
  const l10n::EditorTexts& texts() const { return l10n::texts<l10n::EditorTexts>(); }

  play::testing::ScopedEnvironment no_audio{"SOUND_NO_AUDIO", "1"};
  engine::testing::FakeDeviceLibrary devices;
  EditorFixture f{{.real_playback = true, .devices = &devices}};
};

TEST_F(EffectPreview, StopPreviewFollowsTheEditorsPreview) {
  f.open(testing::file_tab(96000));
  f.run([](Editor& e, EditorContext& cx) { e.open_effect_sheet(RackEffectId::Amplify, std::nullopt, cx); });
  click("effect-preview");
  ASSERT_TRUE(f.read().play.previewing);
  EXPECT_EQ(preview_label(), texts().stop_preview);
  // Stopped from elsewhere (the transport, say): the sheet draws again with the editor.
  f.run([](Editor& e, EditorContext& cx) { e.stop_playback(cx); });
  EXPECT_FALSE(f.read().play.previewing);
  EXPECT_EQ(preview_label(), texts().preview);
  click("effect-preview");
  EXPECT_TRUE(f.read().play.previewing) << "the click starts a preview again rather than stopping none";
  click("effect-preview");
  EXPECT_FALSE(f.read().play.previewing);
  // Apply closes the sheet first and stops the preview.
  click("effect-preview");
  click("effect-apply");
  EXPECT_EQ(ui::kit::open_sheet_count(f.h.window()), 0u);
  EXPECT_FALSE(f.read().play.previewing);
}

TEST_F(EffectPreview, AnInsertChangedWhileItsSessionPlaysKeepsPlaying) {
  f.open(session_with_insert(session::Effect::with_defaults(session::EffectKind::Gain)));
  f.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  ASSERT_TRUE(f.read().play.player && f.read().play.player->source);
  ASSERT_EQ(f.read().play.player->source->tab_id, f.tab(0).id);
  const std::vector<float> values{-6};
  f.run([&](Editor& e, EditorContext& cx) {
    e.update_track_insert({.track_id = 1,
                           .insert_index = 0,
                           .effect = *dsp::effect_from_rack_values(RackEffectId::Amplify, values),
                           .values = values,
                           .kind = RackEffectId::Amplify},
                          cx);
  });
  EXPECT_EQ(f.tab(0).history.steps.size(), 2u);
  EXPECT_EQ(f.tab(0).session()->tracks[0].inserts[0].effect.param(0), -6.0f);
  EXPECT_NE(f.read().play.player->status().playing.load(), 0);
}

}  // namespace
}  // namespace sound_app::editor
