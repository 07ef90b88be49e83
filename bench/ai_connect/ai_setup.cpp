// The setup page's file work on settings files just under the 4 MiB limit, one core: the state
// check of each assistant and one set up without its syncs. Target: each ≤ 50 ms, the bound of
// work on the main thread. The set up with its syncs is measured apart, since it is the storage
// device's time. The Codex set up's peak heap, counted by the operator new and delete below,
// is reported as peak_heap_per_file_byte, the heap it adds at its peak over the file's size, for
// that file and for one of many small tables. Target: ≤ 40.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "ai_connect/assistant_setup.h"
#include "base/testing/temp_folder.h"

namespace {

// The heap that operator new has handed out and not taken back, and its peak.
std::atomic<std::size_t> heap_in_use{0};
std::atomic<std::size_t> heap_peak{0};

void* counted_new(std::size_t size) {
  void* memory = std::malloc(std::max<std::size_t>(size, 1));
  if (memory == nullptr) return nullptr;
  const std::size_t now = heap_in_use += malloc_usable_size(memory);
  std::size_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
  return memory;
}

void counted_delete(void* memory) {
  if (memory == nullptr) return;
  heap_in_use -= malloc_usable_size(memory);
  std::free(memory);
}

void* new_or_throw(std::size_t size) {
  if (void* memory = counted_new(size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return new_or_throw(size); }
void* operator new[](std::size_t size) { return new_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_new(size); }
void operator delete(void* memory) noexcept { counted_delete(memory); }
void operator delete[](void* memory) noexcept { counted_delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { counted_delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { counted_delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { counted_delete(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { counted_delete(memory); }

namespace {

using namespace sound_app::ai_connect;

constexpr std::size_t kFileSize = kSettingsFileLimit - 64 * 1024;

// Claude Desktop's settings as its app writes them, with many servers and their keys.
std::string claude_settings(const std::string& program) {
  std::string text = "{\n  \"mcpServers\": {\n";
  for (int i = 0; text.size() < kFileSize; ++i) {
    text += fmt::format(
        "    \"server-{}\": {{\n      \"command\": \"npx\",\n      \"args\": [\"-y\", \"server-{}\"],\n"
        "      \"env\": {{\"API_KEY\": \"sk-{:032}\"}}\n    }},\n",
        i, i, i);
  }
  text += fmt::format("    \"zorvik-sound\": {{\"command\": \"{}\", \"args\": [\"--mcp\"]}}\n  }},\n", program);
  text += "  \"globalShortcut\": \"Alt+Space\"\n}\n";
  return text;
}

// Codex's settings with many server sections, comments and their environments.
std::string codex_settings(const std::string& program) {
  std::string text = "model = \"o3\"\n\n";
  for (int i = 0; text.size() < kFileSize; ++i) {
    text += fmt::format(
        "# server {}\n[mcp_servers.server-{}]\ncommand = \"npx\"\nargs = [\"-y\", \"server-{}\"]\n\n"
        "[mcp_servers.server-{}.env]\nAPI_KEY = \"sk-{:032}\"\n\n",
        i, i, i, i, i);
  }
  text += fmt::format("[mcp_servers.zorvik-sound]\ncommand = \"{}\"\nargs = [\"--mcp\"]\n", program);
  return text;
}

// Codex's settings as many tables of one small value each: of the shapes tried, the one whose
// parsed tree is largest for its bytes.
std::string codex_small_tables(const std::string& program) {
  std::string text = "model = \"o3\"\n\n";
  for (int i = 0; text.size() < kFileSize; ++i) {
    text += fmt::format("[p.t{}]\na = 1\n", i);
  }
  text += fmt::format("[mcp_servers.zorvik-sound]\ncommand = \"{}\"\nargs = [\"--mcp\"]\n", program);
  return text;
}

struct Settings {
  base::testing::TempFolder folder;
  AssistantConfigDirs dirs{folder / "support", folder / "codex"};
  SetupRequest request{"zorvik-sound", folder / "apps/orvandel"};

  Settings() {
    folder.write("apps/orvandel", "");
    folder.write("support/Claude/claude_desktop_config.json", claude_settings(request.program.string()));
    folder.write("codex/config.toml", codex_settings(request.program.string()));
  }
};

void BM_State(benchmark::State& state, Assistant assistant) {
  Settings settings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(assistant_setup_state(assistant, settings.dirs, settings.request));
  }
  if (assistant_setup_state(assistant, settings.dirs, settings.request) != AssistantSetupState::SetUp) {
    state.SkipWithError("the entry was not found");
  }
}

void BM_SetUp(benchmark::State& state, Assistant assistant, bool sync) {
  Settings settings;
  const UpdateOptions options{sync, {}};
  for (auto _ : state) {
    auto written = apply_assistant_setup(assistant, settings.dirs, settings.request, options);
    if (!written) {
      state.SkipWithError(written.error().to_string().c_str());
      return;
    }
  }
}

void BM_CodexSetUpPeakHeap(benchmark::State& state, std::string (*codex)(const std::string&)) {
  Settings settings;
  settings.folder.write("codex/config.toml", codex(settings.request.program.string()));
  const UpdateOptions options{false, {}};
  const std::size_t file_size = std::filesystem::file_size(settings.dirs.codex_home / "config.toml");
  std::size_t added = 0;
  for (auto _ : state) {
    const std::size_t before = heap_in_use.load();
    heap_peak = before;
    auto written = apply_assistant_setup(Assistant::Codex, settings.dirs, settings.request, options);
    if (!written) {
      state.SkipWithError(written.error().to_string().c_str());
      return;
    }
    added = std::max(added, heap_peak.load() - before);
  }
  state.counters["peak_heap_per_file_byte"] = static_cast<double>(added) / static_cast<double>(file_size);
}

BENCHMARK_CAPTURE(BM_State, ClaudeDesktop, Assistant::ClaudeDesktop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_State, Codex, Assistant::Codex)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, ClaudeDesktopWithoutSyncs, Assistant::ClaudeDesktop, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, CodexWithoutSyncs, Assistant::Codex, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, ClaudeDesktopWithSyncs, Assistant::ClaudeDesktop, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, CodexWithSyncs, Assistant::Codex, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CodexSetUpPeakHeap, Servers, codex_settings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CodexSetUpPeakHeap, SmallTables, codex_small_tables)->Unit(benchmark::kMillisecond);

}  // namespace
