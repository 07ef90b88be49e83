// The update check: one whole check against the loopback HTTPS server (a new agent, the TLS
// handshake, a 64 KiB signed envelope, the verification and the manifest), its peer
// `curl --cacert … -s -o /dev/null` fetching the same envelope, and the verification and
// reading of the envelope alone, without the network.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "net/testing/loopback_https_server.h"
#include "shell/tests/update_fixtures.h"
#include "shell/update/check_for_update.h"

namespace {

using namespace shell::update;
using sound_app::net::testing::LoopbackHttpsServer;
using sound_app::net::testing::Route;

struct Served {
  LoopbackHttpsServer server;
  testing::KeyPair pair;
  UpdateEnvironment environment = testing::test_environment();
  UpdateConfig config;
  std::string envelope;

  Served() {
    sound_app::net::testing::clear_proxy_environment();
    // A manifest with notes long enough that the envelope fills the whole limit.
    const std::string files = "{\"linux\":" + testing::asset_text() + "}";
    std::string manifest = testing::manifest_text("1.2.2", files, "zorvik-sound", 1, "\"\"");
    const std::size_t room = (kEnvelopeLimit - testing::signed_envelope(pair, "release", manifest).size()) / 4 * 3;
    manifest = testing::manifest_text("1.2.2", files, "zorvik-sound", 1, "\"" + std::string(room - 3, 'n') + "\"");
    envelope = testing::signed_envelope(pair, "release", manifest);
    envelope.resize(kEnvelopeLimit, ' ');
    server.route("/feed.json", Route::answer(envelope));
    environment.ca_file = server.ca_file();
    config = UpdateConfig{server.url("/feed.json"), {pair.trusted("release")}, false};
  }
};

Served& served() {
  static Served instance;
  return instance;
}

void BM_UpdateCheck(benchmark::State& state) {
  Served& s = served();
  for (auto _ : state) {
    const CheckOutcome outcome = check_for_update(s.config, s.environment);
    if (!outcome || !*outcome) {
      state.SkipWithError("the check found no offer");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.envelope.size()));
}
BENCHMARK(BM_UpdateCheck)->Unit(benchmark::kMillisecond);

void BM_CurlFetchesTheEnvelope(benchmark::State& state) {
  Served& s = served();
  const std::string command = "curl --cacert '" + s.server.ca_file().string() + "' -s -o /dev/null '" +
                              s.server.url("/feed.json") + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("curl failed or is missing");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.envelope.size()));
}
BENCHMARK(BM_CurlFetchesTheEnvelope)->Unit(benchmark::kMillisecond);

void BM_VerifyAndReadEnvelope(benchmark::State& state) {
  Served& s = served();
  for (auto _ : state) {
    const CheckOutcome outcome = judge_envelope(s.envelope, s.config, s.environment);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.envelope.size()));
}
BENCHMARK(BM_VerifyAndReadEnvelope)->Unit(benchmark::kMicrosecond);

}  // namespace
