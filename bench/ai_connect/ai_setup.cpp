// The setup page's file work on settings files just under the 4 MiB limit, one core: the state
// check of each assistant and one set up without its syncs. Target: each ≤ 50 ms, the bound of
// work on the main thread. The set up with its syncs is measured apart, since it is the storage
// device's time.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "ai_connect/assistant_setup.h"
#include "base/testing/temp_folder.h"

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

BENCHMARK_CAPTURE(BM_State, ClaudeDesktop, Assistant::ClaudeDesktop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_State, Codex, Assistant::Codex)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, ClaudeDesktopWithoutSyncs, Assistant::ClaudeDesktop, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, CodexWithoutSyncs, Assistant::Codex, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, ClaudeDesktopWithSyncs, Assistant::ClaudeDesktop, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetUp, CodexWithSyncs, Assistant::Codex, true)->Unit(benchmark::kMillisecond);

}  // namespace
