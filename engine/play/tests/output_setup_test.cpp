/*
 * Tests opening the output for playback and keeping the engine's click track in step with the
 * preferences. The stream cases run ensure_output_stream against fake devices and look at the
 * player it leaves in the state, with SOUND_NO_AUDIO set or unset to choose between the player's
 * own engine and a device. The click cases install a player whose commands the test drains, so
 * what each set_click_track call sends can be counted.
 */
#include "engine/play/output_setup.h"

#include <gtest/gtest.h>

#include "base/testing/captured_log.h"
#include "engine/play/playback_commands.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"

namespace sound_app::editor::play {
namespace {

using engine::CommandKind;
using engine::testing::FakeDeviceLibrary;
using engine::testing::FakeDeviceSpec;

using Doubles = testing::PlayDoubles;

TEST(OutputStream, WithoutAudioTheEngineIsThePlayersOwnEvenWhenTheVariableIsEmpty) {
  for (const char* value : {"", "1"}) {
    testing::ScopedEnvironment no_audio("SOUND_NO_AUDIO", value);
    Doubles setup;
    // An output is preferred here, yet no stream may be opened for it.
    setup.settings.prefs.output = 7;
    ASSERT_TRUE(ensure_output_stream(setup.state, setup.services));
    ASSERT_TRUE(setup.state.player);
    EXPECT_TRUE(setup.state.player->owns_engine());
    EXPECT_EQ(setup.state.player->engine_rate, 48000u);
    EXPECT_EQ(setup.state.player->meter.sample_rate, 48000u);
    EXPECT_TRUE(setup.devices.streams.empty());
    EXPECT_TRUE(setup.notices.shown.empty());
    // A second call keeps the player.
    const Player* first = &*setup.state.player;
    ASSERT_TRUE(ensure_output_stream(setup.state, setup.services));
    EXPECT_EQ(&*setup.state.player, first);
  }
}

TEST(OutputStream, OpensThePreferredDeviceAndSendsTheClickTrack) {
  // A null value unsets the variable, so a setting in the surrounding shell cannot turn the device
  // path off.
  testing::ScopedEnvironment devices_wanted("SOUND_NO_AUDIO", nullptr);
  Doubles setup;
  // Device a is the default output, so opening b shows that the chosen id wins. The engine rate of
  // 44100 checked below is b's default rate.
  setup.devices.specs = {FakeDeviceSpec{.uid = "a", .name = "A",
                                        .output_ranges = std::vector{engine::testing::range(2, engine::SampleFormat::F32, 44100, 96000)}},
                         FakeDeviceSpec{.uid = "b", .name = "B",
                                        .output_ranges = std::vector{engine::testing::range(2, engine::SampleFormat::F32, 44100, 96000)},
                                        .default_rate = 44100}};
  setup.devices.default_output = 0;
  setup.settings.prefs.output = 3;
  setup.settings.prefs.metronome = true;
  setup.settings.device = engine::device_id("alsa", "b");
  ASSERT_TRUE(ensure_output_stream(setup.state, setup.services));
  // The preference 3 reaches the settings as a key; the device id they answer with is what picks
  // the stream.
  ASSERT_EQ(setup.settings.asked_keys.size(), 1u);
  EXPECT_EQ(setup.settings.asked_keys[0].first, std::optional<std::uint64_t>(3));
  EXPECT_EQ(setup.settings.asked_keys[0].second, engine::Direction::Output);
  ASSERT_EQ(setup.devices.streams.size(), 1u);
  EXPECT_EQ(setup.devices.streams[0]->device_uid, "b");
  EXPECT_TRUE(setup.devices.streams[0]->playing);
  ASSERT_TRUE(setup.state.player);
  EXPECT_FALSE(setup.state.player->owns_engine());
  EXPECT_NE(setup.state.player->stream_status(), nullptr);
  EXPECT_EQ(setup.state.player->engine_rate, 44100u);
  // The metronome was on before the stream opened, so opening it also sends the click.
  ASSERT_TRUE(setup.state.player->sent_click);
  EXPECT_EQ(setup.state.player->sent_click->tempo, 120.0f);

  give_up_player(PlayEditor{setup.state, setup.host, setup.services});
  EXPECT_FALSE(setup.state.player);
  // The fake library keeps its record of the stream after the player is gone, which is how the
  // drop can be seen.
  EXPECT_TRUE(setup.devices.streams[0]->dropped);
}

TEST(OutputStream, AFailureIsLoggedAndShownAndMakesNoPlayer) {
  testing::ScopedEnvironment devices_wanted("SOUND_NO_AUDIO", nullptr);
  base::testing::CapturedLog log;
  Doubles setup;
  // No device specs are set, so there is nothing to open.
  EXPECT_FALSE(ensure_output_stream(setup.state, setup.services));
  EXPECT_FALSE(setup.state.player);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[WARN sound_app::editor::play] no output device: " +
                                                 base::AudioError::no_device().message()}));
  ASSERT_EQ(setup.notices.shown.size(), 1u);
  EXPECT_EQ(setup.notices.shown[0].kind, testing::ShownNotice::Kind::Error);
  EXPECT_EQ(setup.notices.shown[0].text, "The speakers could not be opened. Check the output in Settings, Audio.");
}

TEST(ClickTrack, SendsOnlyChangesAndRetriesAfterARefusal) {
  Doubles setup;
  auto tapped = testing::tapped_player(48000, setup.clock);
  auto& tap = *tapped.tap;
  setup.state.player.emplace(std::move(tapped.player));
  Player& player = *setup.state.player;

  set_click_track(setup.state, setup.services);  // off and never sent: nothing
  EXPECT_TRUE(tap.drain().empty());

  setup.settings.prefs.metronome = true;
  set_click_track(setup.state, setup.services);
  // Nothing changed since the call before, so the drain below must find one command, not two.
  set_click_track(setup.state, setup.services);
  auto sent = tap.drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], engine::metronome_command(true, 120.0f, 0.5f, 4));

  setup.settings.prefs.tempo = 90;
  set_click_track(setup.state, setup.services);
  sent = tap.drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], engine::metronome_command(true, 90.0f, 0.5f, 4));

  setup.settings.prefs.beats_per_bar = 3;
  // Nothing drains the ring meanwhile, so these commands fill it and the next send is refused.
  for (std::size_t i = 0; i < engine::kCommandRingCapacity; ++i) {
    ASSERT_TRUE(player.send(engine::EngineCommand::of(CommandKind::Locate)));
  }
  {
    base::testing::CapturedLog log;
    set_click_track(setup.state, setup.services);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[WARN sound_app::editor::play] the click track could not be set: " +
                             base::AudioError::device("the audio thread is not keeping up").message()}));
  }
  // sent_click holds what was last sent with success. It still says 4 beats after the refusal, and
  // this difference from the preference makes a later call try again.
  EXPECT_EQ(player.sent_click->beats_per_bar, 4);
  // Makes room in the ring, without which the retry would be refused as well.
  tap.drain();
  set_click_track(setup.state, setup.services);
  sent = tap.drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], engine::metronome_command(true, 90.0f, 0.5f, 3));

  setup.settings.prefs.metronome = false;
  set_click_track(setup.state, setup.services);
  // The first call sent the switch-off and cleared sent_click, so this one finds the click off and
  // never sent, as at the start of the test.
  set_click_track(setup.state, setup.services);
  sent = tap.drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value_bits(), 0u);
  EXPECT_FALSE(player.sent_click);
}

TEST(ClickTrack, WithoutAPlayerNothingHappens) {
  Doubles setup;
  setup.settings.prefs.metronome = true;
  // Without a player there is no ring to send to, and setting the click must not create one.
  set_click_track(setup.state, setup.services);
  EXPECT_FALSE(setup.state.player);
}

}  // namespace
}  // namespace sound_app::editor::play
