// Looking texts up allocates nothing: operator new counts every allocation of this process.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "texts/lookup.h"

namespace {
// Constant-initialised, so it is ready even for allocations made while other globals are being
// constructed.
std::atomic<std::size_t> allocations{0};
}

// Replaces the global operator new for the whole program; the default array form forwards here, so
// it is counted too.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so one byte is requested instead.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// Blocks come from malloc above, so both replaced deletes must hand them to free.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace l10n {
namespace {

TEST(LookupAllocation, LookupsAndGettersAllocateNothing) {
  const TextGetter getters[] = {getter<&EditorTexts::param_threshold>,
                                getter<&EditorTexts::settings_editing>,
                                getter<&WidgetTexts::close_tab>, fixed_label<"1 kHz">};
  const TitledTextGetter titled =
      titled_getter<&EditorTexts::export_title, &EditorTexts::export_explanation>;
  std::size_t bytes = 0;
  const std::size_t before = allocations.load();
  // The cast wraps at 256, so 10000 rounds pass through every byte value about 39 times, including
  // those above 6.
  for (int round = 0; round < 10000; ++round) {
    ui_language.store(static_cast<std::uint8_t>(round), std::memory_order_relaxed);
    bytes += texts<EditorTexts>().effects[round % 32][effect_label].size();
    bytes += texts<EditorTexts>().shell.ui.ok.size();
    bytes += texts<StartTexts>().step_count[2].size();
    bytes += texts<ModelTexts>(Language::hu).models_size_gb.size();
    for (const TextGetter get : getters) bytes += get().size();
    bytes += titled(texts<EditorTexts>()).second.size();
  }
  EXPECT_EQ(allocations.load(), before);
  // Using the sum gives the lookups a visible result.
  EXPECT_GT(bytes, 0u);
  ui_language.store(0);
}

}  // namespace
}  // namespace l10n
