// Mixdown of a 16-track, one-hour, 48 kHz session: chains of crossfaded
// one-minute clips from 8 one-minute stereo media, an equalizer and a
// compressor with volume automation on every track, two music tracks ducked
// under four dialogue tracks, sends to a reverb bus and a second bus, and a
// limiter on the master. Reports the multiple of real time of the compile and
// of the mix separately (target: mix >= 10). The second row decodes half the
// media at 44.1 kHz, so the compile resamples them.
//
// BM_MixFiles mixes the WAV files listed in ORV_MIX_BENCH_FILES (with the gains
// in ORV_MIX_BENCH_GAINS), without inserts or with a five-band equalizer on
// every track; mix_vs_sox.sh compares both with sox.
//
// ORV_MIXDOWN_MINUTES shortens the session for a quick run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "audio/decode.h"
#include "engine/render.h"
#include "session/effect_kinds.h"

namespace {

using namespace sound_app;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint64_t kMinute = 60ull * kRate;

std::uint64_t session_minutes() {
  const char* text = std::getenv("ORV_MIXDOWN_MINUTES");
  return text != nullptr ? std::max(1ul, std::strtoul(text, nullptr, 10)) : 60;
}

std::vector<float> tone(double hz, std::uint32_t rate, double seed) {
  const std::size_t frames = 60ull * rate;
  std::vector<float> out(frames);
  std::uint32_t state = static_cast<std::uint32_t>(seed * 7919) | 1u;
  for (std::size_t i = 0; i < frames; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double noise = static_cast<double>(state) / 4294967296.0 - 0.5;
    out[i] = static_cast<float>(0.3 * std::sin(2 * 3.14159265358979 * hz * i / rate) + 0.05 * noise);
  }
  return out;
}

struct Fixture {
  session::Session session = session::Session::create(kRate);
  std::vector<std::pair<std::uint64_t, audio::SharedAudio>> media;
};

session::Automation volume_ride(std::uint64_t length) {
  session::Automation lane;
  for (std::uint64_t at = 0; at <= length; at += 30ull * kRate) {
    lane.points.push_back({at, (at / (30ull * kRate)) % 2 == 0 ? -3.0f : 0.0f,
                           session::AutoCurve::Smooth});
  }
  return lane;
}

Fixture hour_session(bool half_at_44k) {
  Fixture fixture;
  session::Session& session = fixture.session;
  std::uint64_t id = 1;
  for (int m = 0; m < 8; ++m) {
    const std::uint32_t rate = half_at_44k && m % 2 == 1 ? 44100 : kRate;
    auto audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{
        {tone(110.0 * (m + 1), rate, m + 1), tone(165.0 * (m + 1), rate, m + 11)}, rate});
    session::MediaRef ref;
    ref.id = id++;
    ref.sample_rate = rate;
    ref.channels = 2;
    ref.frames = audio->frames();
    session.media.push_back(ref);
    fixture.media.emplace_back(ref.id, std::move(audio));
  }

  session::Bus reverb;
  reverb.id = id++;
  reverb.inserts = {{session::Effect(session::Reverb{}), true, {}}};
  session::Bus group;
  group.id = id++;
  session.buses.push_back(reverb);
  session.buses.push_back(group);
  session.master_inserts = {{session::Effect(session::Limiter{}), true, {}}};

  const std::uint64_t length = session_minutes() * kMinute;
  constexpr std::uint64_t kFade = kRate;  // one second of crossfade
  for (int t = 0; t < 16; ++t) {
    session::Track track;
    track.id = id++;
    track.channels = 2;
    track.kind = t < 4 ? session::TrackKind::Dialogue
                       : (t < 6 ? session::TrackKind::Music : session::TrackKind::Effects);
    if (track.kind == session::TrackKind::Music) track.ducking = session::Ducking{12.0f};
    track.inserts = {{session::Effect(session::Equalizer{}), true, {}},
                     {session::Effect(session::Compressor{}), true, {}}};
    track.strip.volume_automation = volume_ride(length);
    track.sends = {{.bus = reverb.id, .level_db = -12.0f},
                   {.bus = group.id, .level_db = -6.0f, .pre_fader = true}};
    for (std::uint64_t start = 0, c = 0; start < length; start += kMinute - kFade, ++c) {
      session::Clip clip;
      clip.id = id++;
      clip.media = fixture.media[(t + c) % 8].first;
      clip.start = start;
      clip.length = std::min(kMinute, length - start);
      clip.fade_in = {kFade, session::FadeShape::EqualPower};
      clip.fade_out = {kFade, session::FadeShape::EqualPower};
      track.clips.push_back(clip);
    }
    session.tracks.push_back(std::move(track));
  }
  session.next_id = id;
  return fixture;
}

bool keep_going(float) { return true; }

void BM_Mixdown(benchmark::State& state) {
  const Fixture fixture = hour_session(state.range(0) != 0);
  const double seconds = static_cast<double>(session_minutes() * 60);
  double compile_seconds = 0;
  double mix_seconds = 0;
  for (auto _ : state) {
    audio::MediaCache cache;
    for (const auto& [id, audio] : fixture.media) cache.insert(id, audio);
    const auto started = Clock::now();
    {
      auto locked = cache.lock();
      auto graph = engine::MixGraph::compile(fixture.session, *locked, kRate, engine::kRenderBlock);
      if (!graph) {
        state.SkipWithError(graph.error().message().c_str());
        return;
      }
    }
    const auto compiled = Clock::now();
    // Its own compile finds every prepared buffer made above.
    auto mix = engine::mixdown_session(fixture.session, cache, std::nullopt, keep_going);
    const auto mixed = Clock::now();
    if (!mix) {
      state.SkipWithError(mix.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(mix->channels.data());
    compile_seconds = std::chrono::duration<double>(compiled - started).count();
    mix_seconds = std::chrono::duration<double>(mixed - compiled).count();
  }
  state.counters["compile_x_realtime"] = seconds / compile_seconds;
  state.counters["mix_x_realtime"] = seconds / mix_seconds;
}
BENCHMARK(BM_Mixdown)->Arg(0)->Arg(1)->ArgName("half_44k")->Iterations(1)->Unit(benchmark::kSecond);

std::vector<std::string> words(const char* text) {
  std::vector<std::string> out;
  std::istringstream stream(text != nullptr ? text : "");
  for (std::string word; stream >> word;) out.push_back(word);
  return out;
}

// The equalizer of the comparison: the same five bands as the sox chain in
// mix_vs_sox.sh.
session::Equalizer five_band_equalizer() {
  session::Equalizer eq;
  eq.low_shelf_hz = 120.0f;
  eq.low_shelf_db = 3.0f;
  eq.band1_hz = 300.0f;
  eq.band1_db = -4.0f;
  eq.band2_hz = 1500.0f;
  eq.band2_db = 2.5f;
  eq.band3_hz = 5000.0f;
  eq.band3_db = -1.5f;
  eq.high_shelf_hz = 8000.0f;
  eq.high_shelf_db = 2.0f;
  return eq;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Decodes the files the way an open session does (MediaCache::load_missing) and
// mixes them at their gains: what `sox -m` does. With the argument 1 every track
// has the five-band equalizer as an insert.
void BM_MixFiles(benchmark::State& state) {
  const std::vector<std::string> files = words(std::getenv("ORV_MIX_BENCH_FILES"));
  const std::vector<std::string> gains = words(std::getenv("ORV_MIX_BENCH_GAINS"));
  if (files.empty() || gains.size() != files.size()) {
    state.SkipWithError("set ORV_MIX_BENCH_FILES and ORV_MIX_BENCH_GAINS; see mix_vs_sox.sh");
    return;
  }
  session::SharedList<session::MediaRef> media;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto ref = session::MediaRef::for_file(i + 1, files[i], std::nullopt);
    if (!ref) {
      state.SkipWithError(ref.error().message().c_str());
      return;
    }
    media.push_back(std::move(*ref));
  }
  const bool equalized = state.range(0) != 0;
  double seconds = 0;
  double decode_seconds = 0;
  double mix_seconds = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    audio::MediaCache cache;
    const audio::MediaLoadReport report = cache.load_missing(media, std::nullopt, session::AudioLimits{});
    if (!report.failed.empty() || !report.missing.empty()) {
      state.SkipWithError("a file did not decode");
      return;
    }
    session::Session session = session::Session::create(kRate);
    session.media = media;
    auto locked = cache.lock();
    for (std::size_t i = 0; i < files.size(); ++i) {
      const dsp::AudioBuffer& decoded = *locked->decoded.at(i + 1);
      session.media.edit(i).sample_rate = decoded.sample_rate;
      session::Track track;
      track.id = 1000 + i;
      track.channels = decoded.channels.size();
      track.strip.pan_law = session::PanLaw::Balance;
      if (equalized) track.inserts = {{session::Effect(five_band_equalizer()), true, {}}};
      session::Clip clip;
      clip.id = 2000 + i;
      clip.media = i + 1;
      clip.length = decoded.frames();
      clip.gain_db = static_cast<float>(20.0 * std::log10(std::stod(gains[i])));
      clip.fade_in.length = clip.fade_out.length = 0;
      seconds = static_cast<double>(clip.length) / decoded.sample_rate;
      track.clips.push_back(clip);
      session.tracks.push_back(std::move(track));
    }
    const auto decoded = Clock::now();
    auto mix = engine::render_session_range(session, *locked, engine::RenderOptions{}, keep_going);
    if (!mix) {
      state.SkipWithError(mix.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(mix->channels.data());
    decode_seconds = std::chrono::duration<double>(decoded - started).count();
    mix_seconds = std::chrono::duration<double>(Clock::now() - decoded).count();
  }
  state.counters["seconds_of_audio"] = seconds;
  state.counters["decode_seconds"] = decode_seconds;
  state.counters["mix_seconds"] = mix_seconds;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_MixFiles)->Arg(0)->Arg(1)->ArgName("equalized")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
