#include <benchmark/benchmark.h>

#include <string_view>

#include "texts/lookup.h"
#include "texts/plural.h"

namespace {

// The baseline: copying a constant std::string_view out of memory. Every benchmark below
// copies its text into the same kind of sink, so they differ only in how the text is found.
const std::string_view constant_text = "Threshold";

void BM_ConstantStringView(benchmark::State& state) {
  const std::string_view* source = &constant_text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    std::string_view text = *source;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ConstantStringView);

void BM_TextsFieldRead(benchmark::State& state) {
  for (auto _ : state) {
    std::string_view text = l10n::texts<l10n::EditorTexts>().param_threshold;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_TextsFieldRead);

void BM_GetterCall(benchmark::State& state) {
  l10n::TextGetter get = l10n::getter<&l10n::EditorTexts::param_threshold>;
  for (auto _ : state) {
    benchmark::DoNotOptimize(get);
    std::string_view text = get();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_GetterCall);

void BM_PluralText(benchmark::State& state) {
  std::uint64_t n = 0;
  for (auto _ : state) {
    std::string text = ui::plural_text(l10n::texts<l10n::StartTexts>().step_count, ++n % 200);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_PluralText);

}  // namespace
