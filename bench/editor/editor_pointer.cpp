// A press on a clip in the tracks area of 64 tracks x 50 clips (budget 1 ms); ten minutes of
// 44.1 kHz stereo pasted into a 48 kHz mono file, its conversion included; the search for a
// missing medium through a tree of 20,000 files of which 20 have its size.
// editor_pointer_vs_peers.sh compares the last two with sox and find + b3sum.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/actions/editor_area_input.h"
#include "editor/area/tracks_geometry.h"
#include "editor/tests/session_window.h"

namespace sound_app::editor {
namespace {

using testing::OpenSession;

void BM_TracksPressOnAClip(benchmark::State& state) {
  ui::test::ensure_offscreen_qt();
  OpenSession window(64, 3200);
  window.frame();
  const ui::Bounds area = **window.editor.read(window.h.app()).area_bounds;
  // The first clip of the first track, which starts at the session's start.
  const ui::Point on_clip{area.left() + kTrackHeaderWidth + 20, area.top() + kTracksRulerHeight + 30};
  const ui::MouseDownEvent press{ui::MouseButton::Left, on_clip, {}, 1};
  for (auto _ : state) {
    window.editor.update(window.h.app(),
                         [&](Editor& e, EditorContext& cx) { editor_area_input().on_tracks_mouse_down(e, press, cx); });
    state.PauseTiming();
    // The press's drag ends here without the frame a real release would draw.
    window.editor.update(window.h.app(), [](Editor& e, EditorContext&) {
      e.drag_mode = document::kNoDrag;
      e.drag_payload = {};
    });
    state.ResumeTiming();
  }
  if (window.editor.read(window.h.app()).tabs[0].view.selected_clips.empty()) state.SkipWithError("no clip was hit");
}

document::DocumentTab mono_file(std::uint64_t frames) {
  auto audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, frames));
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>()}};
  auto tab = document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "mono.wav", {});
  tab.history.saved_at = 0;
  return tab;
}

// Ten minutes of two 44.1 kHz tones, or the raw float samples ORV_PASTE_BENCH_RAW names
// (interleaved stereo, as the script hands sox the same ones).
std::shared_ptr<const dsp::AudioBuffer> clip_of_ten_minutes() {
  constexpr std::size_t kFrames = 44100 * 600;
  std::vector<std::vector<float>> channels(2, std::vector<float>(kFrames));
  if (const char* raw = std::getenv("ORV_PASTE_BENCH_RAW")) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> interleaved(kFrames * 2);
    in.read(reinterpret_cast<char*>(interleaved.data()), static_cast<std::streamsize>(interleaved.size() * sizeof(float)));
    for (std::size_t i = 0; i < kFrames; ++i) {
      channels[0][i] = interleaved[2 * i];
      channels[1][i] = interleaved[2 * i + 1];
    }
  } else {
    for (std::size_t i = 0; i < kFrames; ++i) {
      channels[0][i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 220.0 * i / 44100.0));
      channels[1][i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 330.0 * i / 44100.0));
    }
  }
  return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::create(std::move(channels), 44100).value());
}

void BM_PasteTenMinutesOfOtherAudio(benchmark::State& state) {
  ui::test::Harness h;
  auto editor = h.app().new_entity<Editor>();
  const auto clip = clip_of_ten_minutes();
  for (auto _ : state) {
    state.PauseTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      e.open_tab(mono_file(48000), std::nullopt, cx);
      e.clipboard = clip;
    });
    state.ResumeTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) { e.paste(false, cx); });
    state.PauseTiming();
    editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
      if (e.tabs[0].history.steps.size() != 2) state.SkipWithError("nothing was pasted");
      e.close_tab(0, cx);
    });
    h.run_until_idle();
    state.ResumeTiming();
  }
}

constexpr std::size_t kFolders = 100;
constexpr std::size_t kFilesPerFolder = 199;
constexpr std::size_t kCandidateEvery = 995;
constexpr std::size_t kCandidateBytes = 2 << 20;

// 20,000 entries: 100 folders of 199 files; every 995th file (20 of them) is a 2 MiB candidate,
// the others hold a few bytes. The candidates differ in their bytes and the last one holds the
// medium's. Made once in ORV_MEDIA_BENCH_TREE (kept for the peer), else in the temporary folder.
std::filesystem::path holder_in(const std::filesystem::path& root) {
  const std::size_t last = kFolders * kFilesPerFolder - 1;
  return root / ("folder " + std::to_string(last / kFilesPerFolder)) / ("file " + std::to_string(last) + ".wav");
}

std::filesystem::path media_tree() {
  const char* named = std::getenv("ORV_MEDIA_BENCH_TREE");
  const std::filesystem::path root =
      named ? std::filesystem::path(named) : std::filesystem::temp_directory_path() / "orv-bench-media-tree";
  std::error_code error;
  // The holder is written last: a tree cut off while it was made is made again.
  if (std::filesystem::file_size(holder_in(root), error) == kCandidateBytes) return root;
  for (std::size_t i = 0; i < kFolders * kFilesPerFolder; ++i) {
    const std::filesystem::path folder = root / ("folder " + std::to_string(i / kFilesPerFolder));
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / ("file " + std::to_string(i) + ".wav"), std::ios::binary);
    if (i % kCandidateEvery == kCandidateEvery - 1) {
      const std::string bytes(kCandidateBytes, static_cast<char>('a' + i / kCandidateEvery));
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else {
      out << i;
    }
  }
  return root;
}

void BM_FindMissingMediumInTree(benchmark::State& state) {
  const std::filesystem::path root = media_tree();
  const std::filesystem::path holder = holder_in(root);
  session::MediaRef media;
  media.path = "/gone/voice.wav";
  media.fingerprint = session::Fingerprint::of_file(holder).value();
  const std::vector<std::filesystem::path> places{root};
  for (auto _ : state) {
    const auto found = media.search_folder(places);
    if (!found || *found != holder) state.SkipWithError("the medium was not found");
  }
}

BENCHMARK(BM_TracksPressOnAClip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteTenMinutesOfOtherAudio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMissingMediumInTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sound_app::editor
