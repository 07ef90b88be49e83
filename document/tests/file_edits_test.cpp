/*
 * Exercises the edits on a sound file: delete, crop, silence, paste, mix and effects. Each takes a
 * `SoundFile` and a range or view, swaps in new samples and markers where needed, and hands back
 * the view to show next, or an error if it can refuse. Samples sit behind a shared pointer to
 * const data, so copies of a document share them until an edit replaces them, and several tests
 * compare pointers to prove that nothing was copied. Expected samples follow from the ramp
 * fixture, where frame i of channel ch holds ch * 1000 + i.
 */
#include "document/edits/file_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/history/document_tab.h"
#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

using namespace testing;

// Carries the defaulted equality that lets whole vectors of positions be compared in one check.
struct Span {
  std::uint64_t start;
  std::uint64_t length;
  friend bool operator==(const Span&, const Span&) = default;
};

// Keeps the stored order and does not sort, so the tests also fix the order in which an edit
// leaves the markers.
std::vector<Span> spans(const SoundFile& file) {
  std::vector<Span> result;
  for (const session::Marker& m : *file.markers) result.push_back({m.start, m.length});
  return result;
}

// Bit n of the mask stands for channel n, so 0b10 picks the second channel.
ViewState selection(std::uint64_t start, std::uint64_t end, std::uint8_t mask = 0) {
  ViewState view = plain_view(start, end);
  view.channel_mask = mask;
  return view;
}

// With a = 100 and b = 200, positions up to a stay and those from b on move by c - 100. A point
// strictly inside is removed, but a range inside shrinks to a point at a and is kept.
TEST(ShiftMarkersTest, MovesKeepsCutsOrRemovesEachMarker) {
  // [100, 200) replaced by c frames.
  struct Case {
    const char* name;
    Span marker;
    std::uint64_t c;
    std::vector<Span> expected;
  };
  // An end that falls inside the replaced part moves to a + c: the range [50, 150) with c = 20
  // ends at 120 and has length 70. A range across the whole part changes by the difference: [50,
  // 350) with c = 250 ends at 500, length 450. In the last row start plus length overflows, so the
  // end is held at UINT64_MAX, then moves down 100; with the start now at 100 the length is
  // UINT64_MAX - 200.
  const std::vector<Case> cases = {
      {"point before", {50, 0}, 0, {{50, 0}}},
      {"point at a", {100, 0}, 0, {{100, 0}}},
      {"point inside", {150, 0}, 0, {}},
      {"point at b, deleted", {200, 0}, 0, {{100, 0}}},
      {"point at b, pasted over", {200, 0}, 30, {{130, 0}}},
      {"point after, grown", {500, 0}, 300, {{700, 0}}},
      {"range before", {10, 90}, 0, {{10, 90}}},
      {"range ending inside", {50, 100}, 0, {{50, 50}}},
      {"range ending inside, short paste", {50, 100}, 20, {{50, 70}}},
      {"range starting inside", {180, 120}, 0, {{100, 100}}},
      {"range inside", {120, 30}, 0, {{100, 0}}},
      {"range spanning, shrunk", {50, 300}, 0, {{50, 200}}},
      {"range spanning, grown", {50, 300}, 250, {{50, 450}}},
      {"range at b", {200, 10}, 0, {{100, 10}}},
      {"range to the end of u64", {150, UINT64_MAX}, 0, {{100, UINT64_MAX - 200}}},
  };
  for (const Case& c : cases) {
    // The audio has just ten frames while the expected markers reach 700, so the shift must not
    // clamp to the length of the file.
    SoundFile file = sound_file(ramp_audio(1, 10), {marker(c.marker.start, c.marker.length)});
    shift_markers(file, 100, 200, c.c);
    EXPECT_EQ(spans(file), c.expected) << c.name;
  }
}

// Deleting [100, 200) drops the marker at 150 and pulls the one at 200 to 100. The range [180,
// 300) loses its first 20 frames and becomes [100, 200). Old frame 200 is now frame 100.
TEST(FileEditsTest, DeleteMovesMarkersAndPutsTheCursorAtTheCut) {
  SoundFile file = sound_file(ramp_audio(1, 1000),
                              {marker(50), marker(150), marker(200), marker(180, 120)});
  const auto view = delete_range(file, selection(100, 200));
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(*view, plain_view(100, 100));
  EXPECT_EQ(file.audio->frames(), 900u);
  EXPECT_EQ(file.audio->channels[0][100], 200.0f);
  EXPECT_EQ(spans(file), (std::vector<Span>{{50, 0}, {100, 0}, {100, 100}}));
}

// With only a cursor there is nothing to cut, so both edits return the view they got and leave the
// sample pointer alone. `commit` then finds an equal document and returns false, which keeps a
// useless undo step out of the history.
TEST(FileEditsTest, AnEmptySelectionNeverDeletesOrCrops) {
  DocumentTab tab{History::start(file_document(ramp_audio(1, 100), {marker(5)}),
                                 std::string_view("Opened"), 0)};
  const ViewState cursor = plain_view(40, 40);
  for (int crop_it = 0; crop_it < 2; ++crop_it) {
    Document next = tab.document();
    const ViewState view = crop_it ? crop(file_of(next), cursor) : *delete_range(file_of(next), cursor);
    EXPECT_EQ(view, cursor);
    EXPECT_EQ(file_of(next).audio, file_of(tab.document()).audio);
    EXPECT_EQ(tab.commit(std::move(next), "Cut", view, Instant{}), CommitResult(false));
  }
}

// Markers are made relative to the new start and ranges are clipped: 150 becomes 50, and [90, 110)
// keeps only [100, 110), which becomes [0, 10). The marker at 20 lies outside and is dropped.
TEST(FileEditsTest, CropKeepsTheSelectionAndItsMarkers) {
  SoundFile file = sound_file(ramp_audio(2, 1000), {marker(20), marker(150), marker(90, 20)});
  const ViewState view = crop(file, selection(100, 200));
  EXPECT_EQ(view, plain_view(0, 100));
  EXPECT_EQ(file.audio->frames(), 100u);
  EXPECT_EQ(file.audio->channels[1][0], 1100.0f);
  EXPECT_EQ(spans(file), (std::vector<Span>{{50, 0}, {0, 10}}));
}

// A mask that matches no channel of the file counts as no mask, so a stale choice such as 0b100 on
// stereo silences both channels. An empty selection means the whole file here, unlike in delete
// and crop.
TEST(FileEditsTest, SilenceHonoursTheChannelMaskOnlyWhereItPicksSome) {
  struct Case {
    std::size_t channels;
    std::uint8_t mask;
    ViewState view;
    std::vector<bool> silenced;  // per channel, over [2, 5) or the whole file
  };
  const std::vector<Case> cases = {
      {2, 0b10, selection(2, 5), {false, true}},
      {1, 0b10, selection(2, 5), {true}},
      {2, 0b11, selection(2, 5), {true, true}},
      {2, 0b100, selection(2, 5), {true, true}},
      {2, 0, plain_view(3, 3), {true, true}},
  };
  for (const Case& c : cases) {
    SoundFile file = sound_file(ramp_audio(c.channels, 8));
    ViewState view = c.view;
    view.channel_mask = c.mask;
    EXPECT_EQ(silence_range(file, view), view);
    const bool whole = view.selection_empty();
    for (std::size_t ch = 0; ch < c.channels; ++ch) {
      for (std::size_t i = 0; i < 8; ++i) {
        const bool inside = whole || (i >= 2 && i < 5);
        // Samples outside the range or on an unpicked channel must still hold their exact ramp
        // value.
        const float expected = inside && c.silenced[ch] ? 0.0f : static_cast<float>(ch * 1000 + i);
        EXPECT_EQ(file.audio->channels[ch][i], expected) << "mask " << int(c.mask) << " ch " << ch;
      }
    }
  }
}

// The second number is an exclusive end: frames 5 to 7 go out and ten come in, so 20 - 3 + 10 =
// 27. Old frame 8 lands at 15, and the marker at 15 moves by the same 7 frames to 22.
TEST(FileEditsTest, PasteReplacesTheSelectionAndSelectsWhatWentIn) {
  SoundFile file = sound_file(ramp_audio(1, 20), {marker(15)});
  dsp::AudioBuffer clip = ramp_audio(1, 10);
  for (float& s : clip.channels[0]) s = -1.0f;
  const auto view = insert_audio(file, 5, 8, clip, false);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(*view, plain_view(5, 15));
  EXPECT_EQ(file.audio->frames(), 27u);
  EXPECT_EQ(file.audio->channels[0][4], 4.0f);
  EXPECT_EQ(file.audio->channels[0][14], -1.0f);
  EXPECT_EQ(file.audio->channels[0][15], 8.0f);
  EXPECT_EQ(spans(file), (std::vector<Span>{{22, 0}}));
}

// Mixing removes nothing, so the end passed, 0, has no say even though it lies before the start.
// Frames 15 to 19 are summed with the clip; the clip's last five frames go past the old end and
// stand alone, so frame 24 holds 9.
TEST(FileEditsTest, MixPasteAddsAndLengthensWithoutMovingMarkers) {
  SoundFile file = sound_file(ramp_audio(1, 20), {marker(18)});
  dsp::AudioBuffer clip = ramp_audio(1, 10);
  const auto view = insert_audio(file, 15, 0, clip, true);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(*view, plain_view(15, 25));
  ASSERT_EQ(file.audio->frames(), 25u);
  EXPECT_EQ(file.audio->channels[0][14], 14.0f);
  EXPECT_EQ(file.audio->channels[0][16], 16.0f + 1.0f);
  EXPECT_EQ(file.audio->channels[0][24], 9.0f);
  EXPECT_EQ(spans(file), (std::vector<Span>{{18, 0}}));
}

// The clip is fitted to the file and not the other way round. Stereo into mono is averaged: (3 +
// 1003) / 2 = 503.
TEST(FileEditsTest, PasteConvertsRateAndChannelsFirst) {
  SoundFile mono = sound_file(ramp_audio(1, 100));
  dsp::AudioBuffer stereo = ramp_audio(2, 10);
  ASSERT_TRUE(insert_audio(mono, 0, 0, stereo, false).has_value());
  EXPECT_EQ(mono.audio->channels.size(), 1u);
  EXPECT_EQ(mono.audio->channels[0][3], (3.0f + 1003.0f) / 2);

  // One second at 44100 Hz must fill about 48000 frames of the 48000 Hz file; the margin of 2
  // leaves room for rounding in the resampler.
  SoundFile file = sound_file(ramp_audio(1, 100, 48000));
  const auto view = insert_audio(file, 0, 0, ramp_audio(1, 44100, 44100), false);
  ASSERT_TRUE(view.has_value());
  EXPECT_NEAR(static_cast<double>(view->end), 48000.0, 2.0);

  // A file with three channels is refused before its samples are replaced, which the unchanged
  // pointer shows.
  SoundFile surround = sound_file(ramp_audio(3, 10));
  const std::shared_ptr<const dsp::AudioBuffer> before = surround.audio;
  EXPECT_EQ(insert_audio(surround, 0, 0, ramp_audio(1, 4), false),
            EditResult(std::unexpected("invalid request: mono or stereo only")));
  EXPECT_EQ(surround.audio, before);
}

TEST(FileEditsTest, EffectsRunOverTheSelectionAndLengthChangesMoveMarkers) {
  // A gain on the left channel only.
  SoundFile stereo = sound_file(ramp_audio(2, 100));
  // -120 dB is a factor of one millionth, so sample 15 drops to about 0.000015, well within the
  // tolerance, while the unpicked right channel must match exactly.
  const std::vector<DocumentOp> gain = {session::Effect(session::Gain{.db = -120.0f})};
  const auto gained = apply_effect(stereo, selection(10, 20, 0b01), gain, nullptr);
  ASSERT_TRUE(gained.has_value());
  EXPECT_EQ(*gained, selection(10, 20, 0b01));
  EXPECT_NEAR(stereo.audio->channels[0][15], 0.0f, 1e-3);
  EXPECT_EQ(stereo.audio->channels[1][15], 1015.0f);

  // A length change with only some channels is refused before it runs.
  const std::vector<DocumentOp> stretch = {dsp::OfflineOp{dsp::OfflineOp::Stretch{.percent = 200.0f}}};
  // All channels share one length, so stretching just the left one would leave them out of step.
  EXPECT_EQ(apply_effect(stereo, selection(10, 20, 0b01), stretch, nullptr),
            EditResult(std::unexpected(
                "invalid request: this edit changes the length, so it needs every channel")));

  // Doubling [100, 200) moves a marker at 500 to 600.
  SoundFile mono = sound_file(ramp_audio(1, 1000), {marker(500)});
  // The 100 selected frames become 200, so the returned selection grows to [100, 300) and the file
  // to 1100 frames.
  const auto stretched = apply_effect(mono, selection(100, 200), stretch, nullptr);
  ASSERT_TRUE(stretched.has_value()) << stretched.error();
  EXPECT_EQ(*stretched, selection(100, 300));
  EXPECT_EQ(mono.audio->frames(), 1100u);
  EXPECT_EQ(spans(mono), (std::vector<Span>{{600, 0}}));
}

// `apply_effect` does not roll back: the gain has already run when the speed change fails, because
// that changes the length with only one of two channels picked. Callers therefore run it on a copy
// of the document and commit only on success.
TEST(FileEditsTest, AFailingItemLeavesTheCurrentDocumentAsItWas) {
  DocumentTab tab{History::start(file_document(ramp_audio(2, 100)), std::string_view("Opened"), 0)};
  Document copy = tab.document();
  const std::vector<DocumentOp> list = {session::Effect(session::Gain{.db = -120.0f}),
                                        dsp::OfflineOp{dsp::OfflineOp::Speed{.percent = 150.0f}}};
  EXPECT_FALSE(apply_effect(file_of(copy), selection(0, 50, 0b10), list, nullptr).has_value());
  // The gain ran on the copy only; the step the tab holds is untouched.
  EXPECT_NE(file_of(copy).audio, file_of(tab.document()).audio);
  EXPECT_EQ(file_of(tab.document()).audio->channels[1][10], 1010.0f);
  EXPECT_EQ(tab.history.steps.size(), 1u);
}

// The marker list is replaced but the samples are still shared, so the step costs the fixed 4096
// bytes plus 64 for its one marker, and nothing for audio.
TEST(FileEditsTest, AMarkerOnlyChangeKeepsTheSamplesShared) {
  const Document previous = file_document(ramp_audio(1, 100), {marker(50)});
  Document next = previous;
  shift_markers(file_of(next), 10, 20, 0);
  EXPECT_EQ(file_of(next).audio, file_of(previous).audio);
  EXPECT_EQ(step_size(next, previous), 4096u + 64);
}

}  // namespace
}  // namespace sound_app::document
