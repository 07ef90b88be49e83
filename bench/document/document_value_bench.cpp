// document_to_value of ten minutes of stereo at 48 kHz (110 blocks of distinct
// samples): interleaving and hashing every block. Target: at most twice the time
// of `b3sum --num-threads 1` over the same 230,400,000 bytes (the comparison is
// document_to_value_vs_b3sum.sh).

#include <benchmark/benchmark.h>

#include "document/document_value.h"
#include "document/tests/document_fixtures.h"

namespace {

using namespace sound_app;

document::Document ten_minutes_of_stereo() { return document::testing::random_stereo_document(10 * 60 * 48000); }

void DocumentToValue_TenMinutesStereo(benchmark::State& state) {
  static const document::Document document = ten_minutes_of_stereo();
  for (auto _ : state) {
    auto data = document::document_to_value(document, document::CarriedContainer{});
    if (!data || data->chunks.size() != 110) state.SkipWithError("expected 110 distinct blocks");
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 230400000);
}

BENCHMARK(DocumentToValue_TenMinutesStereo)->Unit(benchmark::kMillisecond);

}  // namespace
