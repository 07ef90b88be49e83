// Costs of the session model that every edit pays.
//
// Clone/*: Session::clone of 512 tracks holding 200000 clips against the same
// tracks without clips. Target: with ≤ 1.5 × without (clips are shared, not copied).
// Validate/*: Session::validate of a session at every standard limit against one a
// tenth its size. Target: full ≤ 15 × tenth (one linear pass).
// Fingerprint/*: Fingerprint::of_file of a 1 GiB file against a 2 MiB file.
// Target: 1 GiB ≤ 1.5 × 2 MiB (at most 2 MiB is read).
// ratios.sh runs them and checks the targets.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "session/session.h"

namespace {

using namespace sound_app::session;

// A valid session of `scale` tenths of every standard limit.
Session session_at(int tenths) {
  const auto part = [tenths](std::uint64_t limit) { return limit * tenths / 10; };
  const SessionLimits limits;
  Session session = Session::create(48000);
  for (std::uint64_t i = 0; i < part(limits.max_media_files); ++i) {
    MediaRef ref;
    ref.id = i + 1;
    session.media.push_back(ref);
  }
  for (std::uint64_t i = 0; i < part(limits.max_markers); ++i) {
    session.markers.push_back(Marker{"marker", i * 100, 0, ""});
  }
  const std::uint64_t buses = part(limits.max_buses);
  for (std::uint64_t i = 0; i < buses; ++i) {
    Bus bus;
    bus.id = 1000000 + i;
    bus.name = "bus";
    if (i + 1 < buses) bus.output = Output::to_bus(bus.id + 1);
    session.buses.push_back(bus);
  }
  const std::uint64_t tracks = part(limits.max_tracks);
  const std::uint64_t clips_per_track = part(limits.max_clips) / tracks;
  const std::uint64_t points_per_track = part(limits.max_automation_points) / tracks;
  for (std::uint64_t t = 0; t < tracks; ++t) {
    Track track;
    track.id = 2000000 + t;
    track.name = "Track with a name of a few words";
    track.output = Output::to_bus(1000000);
    for (std::uint64_t s = 0; s < limits.max_sends_per_strip; ++s) {
      track.sends.push_back(Send{1000000 + s % buses, -6.0f, false, {}});
    }
    for (std::uint64_t e = 0; e < limits.max_effects_per_rack; ++e) {
      track.inserts.push_back(Insert{Effect::with_defaults(static_cast<EffectKind>(e % 20)), true, {}});
    }
    Automation& lane = track.inserts[0].automation[0];
    for (std::uint64_t p = 0; p < points_per_track; ++p) lane.points.push_back({p * 10, -3.0f});
    for (std::uint64_t c = 0; c < clips_per_track; ++c) {
      Clip clip;
      clip.id = 3000000 + t * clips_per_track + c;
      clip.name = "take";
      clip.media = 1 + c % part(limits.max_media_files);
      clip.start = c * 48000;
      clip.length = 48000;
      track.clips.push_back(clip);
    }
    session.tracks.push_back(track);
  }
  return session;
}

Session without_clips(Session session) {
  for (std::size_t t = 0; t < session.tracks.size(); ++t) session.tracks.edit(t).clips.clear();
  return session;
}

void run_clone(benchmark::State& state, const Session& session) {
  for (auto _ : state) {
    Session copy = session.clone();
    benchmark::DoNotOptimize(copy);
  }
}

void Clone_WithClips(benchmark::State& state) {
  static const Session session = session_at(10);
  run_clone(state, session);
}

void Clone_WithoutClips(benchmark::State& state) {
  static const Session session = without_clips(session_at(10));
  run_clone(state, session);
}

void run_validate(benchmark::State& state, const Session& session) {
  for (auto _ : state) {
    auto result = session.validate(SessionLimits{});
    if (!result) state.SkipWithError(result.error().message().c_str());
    benchmark::DoNotOptimize(result);
  }
}

void Validate_Full(benchmark::State& state) {
  static const Session session = session_at(10);
  run_validate(state, session);
}

void Validate_Tenth(benchmark::State& state) {
  static const Session session = session_at(1);
  run_validate(state, session);
}

void Validate_TenthCold(benchmark::State& state) {
  static const Session session = session_at(1);
  std::vector<char> other_data(256 << 20, 1);  // far larger than any cache
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < other_data.size(); i += 64) ++other_data[i];
    state.ResumeTiming();
    auto result = session.validate(SessionLimits{});
    benchmark::DoNotOptimize(result);
  }
  benchmark::DoNotOptimize(other_data.data());
}

// A file of `size` bytes in `folder` whose middle is a hole, so making it costs
// no writing.
std::filesystem::path sparse_file(const base::testing::TempFolder& folder, std::uint64_t size) {
  const auto path = folder / "fingerprinted";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string edge(1048576, 'x');
  if (fd < 0 || ::write(fd, edge.data(), edge.size()) < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0 ||
      ::pwrite(fd, edge.data(), edge.size(), static_cast<off_t>(size - edge.size())) < 0) {
    std::abort();
  }
  ::close(fd);
  return path;
}

void run_fingerprint(benchmark::State& state, std::uint64_t size) {
  const base::testing::TempFolder folder;
  const auto path = sparse_file(folder, size);
  for (auto _ : state) {
    auto fingerprint = Fingerprint::of_file(path);
    if (!fingerprint) state.SkipWithError(fingerprint.error().message().c_str());
    benchmark::DoNotOptimize(fingerprint);
  }
}

void Fingerprint_1GiB(benchmark::State& state) { run_fingerprint(state, 1073741824); }
void Fingerprint_2MiB(benchmark::State& state) { run_fingerprint(state, 2097152); }

BENCHMARK(Clone_WithClips)->Unit(benchmark::kMicrosecond);
BENCHMARK(Clone_WithoutClips)->Unit(benchmark::kMicrosecond);
BENCHMARK(Validate_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(Validate_Tenth)->Unit(benchmark::kMillisecond);
BENCHMARK(Validate_TenthCold)->Unit(benchmark::kMillisecond);
BENCHMARK(Fingerprint_1GiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fingerprint_2MiB)->Unit(benchmark::kMicrosecond);

}  // namespace
