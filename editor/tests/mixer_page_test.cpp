// The Mixer page: a card per track with its volume and room send, the master card, and the
// values its sliders hand the editor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/panel_fixture.h"

namespace sound_app::editor {
namespace {

using namespace testing;

// Shows the Mixer page for a session of three tracks and checks it in both directions: the levels
// its cards display, and the editor calls that typed values lead to. mixed_session() sets the
// levels and mixer() opens the tab and brings up the page. Elements are numbered by track index
// from 0, whereas the calls in p.ops.log carry track ids, which start at 1 here.
document::DocumentTab mixed_session() {
  return testing::edited_session(session_tab(3), [](session::Session& s) {
    session::Bus room;
    room.id = 50;
    session::Bus other;
    other.id = 51;
    s.buses.push_back(room);
    s.buses.push_back(other);
    s.tracks.edit(0).strip.volume_db = -3.5f;
    s.tracks.edit(0).sends.push_back({50, -12.0f});
    s.tracks.edit(1).sends.push_back({51, -6.0f});
    s.master.volume_db = 2.0f;
  });
}

// The tab is moved in and opened before the page is shown, so the page has a session to draw.
PanelFixture& mixer(PanelFixture& p, document::DocumentTab tab) {
  p.set_advanced(true);
  p.open(std::move(tab));
  p.show_right(kMixerPage);
  return p;
}


TEST(MixerPageTest, EachTrackShowsItsVolumeAndItsSendToTheFirstBus) {
  PanelFixture p;
  mixer(p, mixed_session());
  EXPECT_NE(p.f.h.text("mixer-track-0").find("-3.5 dB"), std::string::npos) << p.f.h.text("mixer-track-0");
  EXPECT_NE(p.f.h.text("mixer-track-0").find("-12 dB"), std::string::npos) << p.f.h.text("mixer-track-0");
  // Track 1 does send, at -6, but to bus 51. The slider stands for the first bus, 50, so it rests
  // at -60, just as for track 2, which has no send at all.
  EXPECT_NE(p.f.h.text("mixer-track-1").find("-60 dB"), std::string::npos) << p.f.h.text("mixer-track-1");
  EXPECT_NE(p.f.h.text("mixer-track-2").find("-60 dB"), std::string::npos);
  EXPECT_NE(p.f.h.text("mixer-master").find("Master"), std::string::npos);
  EXPECT_NE(p.f.h.text("mixer-master").find("2 dB"), std::string::npos) << p.f.h.text("mixer-master");
  EXPECT_EQ(p.f.h.bounds("mixer-track-0").size.width, p.f.h.bounds("mixer-track-1").size.width);
}

TEST(MixerPageTest, TypedValuesReachTheTrackByIdAsSingles) {
  PanelFixture p;
  mixer(p, mixed_session());
  p.click_within("slider-mixer-volume-0", "value");
  // Four backspaces clear "-3.5" before the new value is typed; Enter hands it over.
  ui::test::press(p.f.h, "backspace backspace backspace backspace - 6 enter");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"set_track_volume_live(1, -6)"});
  p.click_within("slider-mixer-send-2", "value");
  ui::test::press(p.f.h, "backspace backspace backspace - 2 0 enter");
  // Index 2 in the element's name becomes track id 3 in the call.
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"set_room_send(3, -20)"});
  p.click_within("slider-master-volume", "value");
  ui::test::press(p.f.h, "backspace backspace backspace 1 enter");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"set_master_volume(1)"});
}

}  // namespace
}  // namespace sound_app::editor
