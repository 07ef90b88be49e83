// Write and open of the session file of a one-hour 48 kHz stereo file document:
// 1,382,400,000 bytes of f32 samples in 660 chunks of at most 2 MiB, tones and
// noise so that no two blocks are equal. The folder in ORV_SESSION_BENCH_DIR
// (a temporary folder when unset) receives the session file and, when given,
// the same entries as plain files for the peer comparison.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/testing/temp_folder.h"
#include "document/document_value.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/json_text.h"
#include "document/session_file/open_session_file.h"
#include "document/session_file/write_session_file.h"

namespace {

namespace document = sound_app::document;

constexpr std::size_t kRate = 48000;
constexpr std::size_t kFrames = 3600 * kRate;
// Two channels of four-byte floats: 2 × 4 × 172,800,000 = 1,382,400,000. A double holds this
// exactly, so the casts to an integer below lose nothing.
constexpr double kSampleBytes = 2.0 * 4.0 * kFrames;

const document::Document& hour_document() {
  static const document::Document document = [] {
    sound_app::dsp::ChannelList channels(2, std::vector<float>(kFrames));
    // State of a xorshift generator. It must not start at zero, since shifts and xors would keep
    // it there; the fixed seed gives the same samples on every run.
    std::uint32_t noise = 0x9E3779B9u;
    constexpr double kTwoPi = 6.283185307179586;
    double phase_left = 0.0;
    double phase_right = 0.0;
    for (std::size_t i = 0; i < kFrames; ++i) {
      const double seconds = static_cast<double>(i) / kRate;
      // The phase is summed step by step because the pitch drifts, from 200 to 240 Hz here and
      // from 315 to 345 Hz on the right. Multiplying the current pitch by the elapsed time would
      // bend the tone away from those ranges.
      phase_left += kTwoPi * (220.0 + 20.0 * std::sin(seconds * 0.05)) / kRate;
      phase_right += kTwoPi * (330.0 + 15.0 * std::sin(seconds * 0.03)) / kRate;
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      // Read as signed, the state spans -2^31 to 2^31 - 1, which scales to about ±0.02. With tones
      // of 0.4 and 0.3 the peaks stay near 0.42 and 0.32, well inside full scale.
      const float hiss = static_cast<float>(static_cast<std::int32_t>(noise)) * (0.02f / 2147483648.0f);
      channels[0][i] = 0.4f * static_cast<float>(std::sin(phase_left)) + hiss;
      channels[1][i] = 0.3f * static_cast<float>(std::sin(phase_right)) - hiss;
    }
    auto audio = sound_app::dsp::AudioBuffer::create(std::move(channels), kRate);
    return document::Document{document::Json::object(), std::nullopt,
                              document::SoundFile{std::make_shared<const sound_app::dsp::AudioBuffer>(std::move(*audio)),
                                                  std::make_shared<const std::vector<sound_app::session::Marker>>()}};
  }();
  return document;
}

// The folder given in ORV_SESSION_BENCH_DIR, or a temporary one removed at exit.
const std::filesystem::path& bench_folder() {
  static const std::filesystem::path folder = [] {
    // A variable that is set but empty counts as unset here, so the bench does not write to an
    // empty path.
    if (const char* given = std::getenv("ORV_SESSION_BENCH_DIR"); given != nullptr && *given != '\0') {
      std::filesystem::create_directories(given);
      return std::filesystem::path(given);
    }
    // Static, so the folder outlives this lambda and is still there when the open benchmark runs;
    // being inside the branch, it is created only when no folder was given.
    static const base::testing::TempFolder temporary;
    return temporary.path();
  }();
  return folder;
}

// The fixed name is what links the two benchmarks: one leaves the file here and the other opens
// it.
std::filesystem::path session_path() { return bench_folder() / "hour.zsound"; }

// The entries of the session file as plain files, for zip and unzip; the
// failure that stopped it, if any.
std::optional<std::string> write_entry_folder(const document::ContainerData& data) {
  const auto folder = bench_folder() / "entries";
  // Chunk files are named by id, so leftovers from a run with other content would not be
  // overwritten and would add to what the peers read.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "chunks");
  auto put = [&](const std::filesystem::path& name, const void* bytes, std::size_t size) {
    // An ofstream creates no folders, hence the chunks folder made above. The unnamed stream is
    // flushed and closed at the end of this statement.
    std::ofstream(folder / name, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  };
  const std::string marker = "application/x-suite-sound+zip";
  put("mimetype", marker.data(), marker.size());
  // The manifest, document and chunks below all come from the same container data that the caller
  // converted from the benchmark's document.
  const auto parts = document::build_part_table(data, 0);
  if (!parts) {
    return parts.error().display();
  }
  std::string manifest;
  if (auto appended = document::append_json(document::manifest_value(*parts), manifest, true); !appended) {
    return appended.error();
  }
  put("manifest.json", manifest.data(), manifest.size());
  const auto value = document::json_to_string(data.document);
  if (!value) {
    return value.error().display();
  }
  put("document.json", value->data(), value->size());
  for (const auto& [id, chunk] : data.chunks) {
    put(fmt::format("chunks/{}.{}", id, chunk.kind), chunk.bytes->data(), chunk.bytes->size());
  }
  return std::nullopt;
}

void BM_WriteSessionFile(benchmark::State& state) {
  // Fetched before the loop so that generating an hour of samples is not timed. Converting the
  // document is timed along with the write.
  const document::Document& document = hour_document();
  for (auto _ : state) {
    auto data = document::document_to_value(document, document::CarriedContainer{});
    if (!data) {
      state.SkipWithError("document_to_value failed");
      return;
    }
    if (auto written = document::write_session_file(session_path(), *data, false); !written) {
      state.SkipWithError(written.error().display().c_str());
      return;
    }
    // Expected to be 660: a 2 MiB chunk holds 262,144 stereo frames of 8 bytes, and 172,800,000 /
    // 262,144 is 659.2, rounded up.
    state.counters["chunks"] = static_cast<double>(data->chunks.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(kSampleBytes) * state.iterations());
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(session_path()));
  // The plain files are written after the loop, so they add nothing to the measured time. The
  // loop's data is gone by then, so the document is converted again.
  if (std::getenv("ORV_SESSION_BENCH_DIR") != nullptr) {
    const auto data = document::document_to_value(document, document::CarriedContainer{});
    // Folds both failures into one optional: text means that the conversion or the writing
    // stopped, empty means success.
    const auto failed = data ? write_entry_folder(*data) : std::optional<std::string>("document_to_value failed");
    if (failed) {
      state.SkipWithError(failed->c_str());
    }
  }
}
// Real time is used so that waiting for the disk counts, which CPU time would leave out.
BENCHMARK(BM_WriteSessionFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_OpenSessionFile(benchmark::State& state) {
  // Write is registered first and so runs first. When a filter selects only this benchmark, the
  // file has to be left from an earlier run in the folder given by the environment.
  if (!std::filesystem::exists(session_path())) {
    state.SkipWithError("run BM_WriteSessionFile first");
    return;
  }
  for (auto _ : state) {
    auto tab = document::open_session_file(session_path());
    if (!tab) {
      state.SkipWithError(std::string(tab.error().name()).c_str());
      return;
    }
    benchmark::DoNotOptimize(tab->history);
  }
  // Counts sample bytes, not the size of the file, so the rate is on the same scale as the one for
  // writing.
  state.SetBytesProcessed(static_cast<std::int64_t>(kSampleBytes) * state.iterations());
}
BENCHMARK(BM_OpenSessionFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
