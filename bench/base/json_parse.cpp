// Strict JSON parsing against plain nlohmann parsing.
//
// SessionDocument/*: a session-like document of about 50 MB (tracks of clips with
// fades, strips with automation, inserts, markers). Target: strict ≤ 1.5 × plain.
// WideObject vs KeyArray: one object of 1,000,000 keys against an array of the same
// keys as strings, both parsed strictly; the object's values are null, so that the
// two differ only in the keys' handling. Target: object ≤ 2 × array.

#include "base/json/parse.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

using base::json::Value;

// Doubled braces in the raw strings are fmt's escapes for literal ones. Ids are unique across the
// document while a track has fewer than 100,000 clips: clip 7 of track 3 gets 300007. Media ids
// cycle through 0 to 49, and each clip starts where the one before it ends.
std::string clip_text(int track, int clip) {
  return fmt::format(
      R"({{"id":{},"name":"Take {} of track {}","media":{},"start":{},"offset":0,"length":48000,)"
      R"("gain_db":-3.0999999046325684,"fade_in":{{"length":480,"shape":"EqualPower"}},)"
      R"("fade_out":{{"length":960,"shape":"Linear"}},"stretch":1.0,"pitch_semitones":0.0,"muted":false}})",
      track * 100000 + clip, clip, track, clip % 50, clip * 48000);
}

// Values climb from -6.0 to -2.0 in steps of 0.25 and start over after 17 points, so neighbouring
// numbers differ in the text.
std::string automation_text(int points) {
  std::string text = R"({"points":[)";
  for (int i = 0; i < points; ++i) {
    text += fmt::format(R"({}{{"at":{},"value":{},"curve":"Linear"}})", i == 0 ? "" : ",", i * 4800,
                        -6.0 + 0.25 * (i % 17));
  }
  return text + "]}";
}

std::string track_text(int track, int clips) {
  std::string text = fmt::format(R"({{"id":{},"name":"Track {}","kind":"Dialogue","channels":2,"clips":[)", track,
                                 track);
  for (int clip = 0; clip < clips; ++clip) {
    text += clip == 0 ? "" : ",";
    text += clip_text(track, clip);
  }
  // The leading bracket closes the clips array that the first format call left open.
  text += fmt::format(
      R"(],"strip":{{"volume_db":-1.5,"pan":0.25,"pan_law":"ConstantPower","mute":false,"solo":false,)"
      R"("volume_automation":{},"pan_automation":{{"points":[]}}}},"output":{{"Bus":1}},"sends":[],)"
      R"("inserts":[{{"effect":{{"effect":"compressor","threshold_db":-20.0,"ratio":3.0,"attack_ms":10.0,)"
      R"("release_ms":150.0,"knee_db":6.0,"makeup_db":0.0}},"enabled":true,"automation":{{}}}}],)"
      R"("ducking":null,"armed":false}})",
      automation_text(200));
  return text;
}

std::string session_document(std::size_t target_bytes) {
  std::string text = R"({"kind":"session","session":{"sample_rate":48000,"tracks":[)";
  // The size is tested before a track is added, so the text passes the target by up to one track
  // of 2,000 clips.
  for (int track = 0; text.size() < target_bytes; ++track) {
    text += track == 0 ? "" : ",";
    text += track_text(track, 2000);
  }
  // This literal does not go through fmt: its two closing braces are real and end the inner
  // session object and the outer one.
  text += R"(],"buses":[],"markers":[],"loop_span":null,"punch":null,"loudness_target":null,"next_id":1}})";
  return text;
}

const std::string& document() {
  static const std::string text = session_document(50'000'000);
  return text;
}

void SessionDocument_Strict(benchmark::State& state) {
  for (auto _ : state) {
    auto value = base::json::parse(document());
    if (!value) {
      state.SkipWithError(value.error().text().c_str());
    }
    benchmark::DoNotOptimize(value);
  }
  // Both session benchmarks count the same text once per iteration, so their bytes per second
  // compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

void SessionDocument_Plain(benchmark::State& state) {
  for (auto _ : state) {
    // nlohmann's parse throws on malformed text, so there is no result to test here.
    auto value = Value::parse(document());
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document().size()));
}

constexpr int kWideKeys = 1'000'000;

// "{"key-0000000":null,…}" or "["key-0000000",…]".
std::string keys_text(bool as_object) {
  std::string text = as_object ? "{" : "[";
  for (int i = 0; i < kWideKeys; ++i) {
    // Zero padding makes each key 11 characters long, and counting up makes them distinct. The
    // array text comes to 14,000,001 bytes; the object adds ":null" to each key and comes to
    // 19,000,001.
    text += fmt::format(R"({}"key-{:07}"{})", i == 0 ? "" : ",", i, as_object ? ":null" : "");
  }
  return text + (as_object ? "}" : "]");
}

const std::string& wide_object() {
  static const std::string text = keys_text(true);
  return text;
}

const std::string& key_array() {
  static const std::string text = keys_text(false);
  return text;
}

// Only time is reported: the object's text is 5,000,000 bytes longer for the same keys, so bytes
// per second would not compare the two fairly.
void parse_strictly(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto value = base::json::parse(text);
    if (!value) {
      state.SkipWithError(value.error().text().c_str());
    }
    benchmark::DoNotOptimize(value);
  }
}

void WideObject_Strict(benchmark::State& state) { parse_strictly(state, wide_object()); }
void KeyArray_Strict(benchmark::State& state) { parse_strictly(state, key_array()); }

BENCHMARK(SessionDocument_Strict)->Unit(benchmark::kMillisecond);
BENCHMARK(SessionDocument_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(WideObject_Strict)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyArray_Strict)->Unit(benchmark::kMillisecond);

}  // namespace
