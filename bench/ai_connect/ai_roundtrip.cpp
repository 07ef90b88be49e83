// One tool call from the bridge's forward_tool_call through the real socket
// server to a session thread and back, against a raw write and read of the same
// frames on a socketpair. Target: median Bridge ≤ 3 × Raw.
// An 8 MiB reply read by the bridge's reader against ordered_json::parse of its
// body. Target: ReplyRead ≤ 1.15 × PlainParse.

#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <thread>

#include "ai_connect/ai_server.h"
#include "ai_connect/bridge.h"
#include "ai_connect/frames.h"
#include "ai_connect/messages.h"
#include "base/json/value.h"
#include "base/testing/temp_folder.h"

namespace {

using namespace sound_app::ai_connect;

const ServerIdentity kIdentity{"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"};

// Both round-trip benchmarks send this same reply, so their payloads match.
ToolOutput answer() {
  base::json::Value data = base::json::Value::object();
  data["tracks"] = base::json::Value::array({{{"id", 1}, {"name", "Voice"}}, {{"id", 2}, {"name", "Music"}}});
  return ToolOutput{"2 tracks.", data, std::nullopt};
}

void BM_Bridge(benchmark::State& state) {
  base::testing::TempFolder folder;
  const AiPaths paths = AiPaths::in(folder / "d");
  auto [sender, receiver] = base::make_channel<AiEvent>();
  auto server = AiServer::start(paths, kIdentity, *ExpectedProgram::current(), std::move(sender));
  // A failed start leaves before the session thread exists, so there is nothing to wind up.
  if (!server) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  // Plays the part of the session: it answers each call at once and ignores other events, so the
  // time measured is that of the transport. The loop ends when receive() gives nothing more.
  std::thread session([receiver = std::move(receiver)]() mutable {
    while (std::optional<AiEvent> event = receiver.receive()) {
      if (auto* call = std::get_if<AiEvent::Call>(&event->value)) {
        (void)call->call.reply.send(answer());
      }
    }
  });
  Bridge bridge(kIdentity, paths, *ExpectedProgram::current(), {});
  const base::json::Value args = {{"start", 1.5}, {"end", 3.0}};
  (void)bridge.forward_tool_call("bench", "get_peaks", args);  // connects
  for (auto _ : state) {
    benchmark::DoNotOptimize(bridge.forward_tool_call("bench", "get_peaks", args));
  }
  (*server)->stop();
  bridge.close();
  server->reset();
  session.detach();
}

void BM_Raw(benchmark::State& state) {
  int fds[2];
  ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
  // Both frames are encoded before the timed loop, so the raw figure holds socket traffic without
  // any JSON work.
  const std::string call = *message_text(ClientMessage(Call{1, "get_peaks", {{"start", 1.5}, {"end", 3.0}}}));
  const std::string reply = *message_text(ServerMessage(Reply{1, answer()}));
  // The thread uses the reply by reference, which holds because it is joined before the reply goes
  // out of scope.
  std::thread app([fd = fds[1], &reply] {
    while (read_frame(fd, kMaxClientFrame)) {
      if (!write_frame(fd, reply)) {
        return;
      }
    }
  });
  for (auto _ : state) {
    (void)write_frame(fds[0], call);
    benchmark::DoNotOptimize(read_frame(fds[0], kMaxServerFrame));
  }
  ::shutdown(fds[0], SHUT_RDWR);
  // The shutdown makes the thread's blocked read fail, which ends its loop. The descriptors are
  // closed only after the join, so the thread cannot touch one that is already closed.
  app.join();
  ::close(fds[0]);
  ::close(fds[1]);
}

std::string large_reply_body() {
  base::json::Value points = base::json::Value::array();
  // Dumping the whole array just to measure it is slow, so it is done once per 10,000 points, and
  // the callers do it outside their timed loops. The size counts the points alone, before the
  // reply is wrapped around them.
  while (points.dump().size() < 8'000'000) {
    for (int i = 0; i < 10'000; ++i) {
      // The values vary in a fixed pattern, with peaks from -12.5 to -6.5 and one point in 97
      // clipped, so each run parses the same text.
      points.push_back({{"at", i * 0.01}, {"peak_db", -12.5 + i % 7}, {"rms_db", -20.25}, {"clipped", i % 97 == 0}});
    }
  }
  return *message_text(ServerMessage(Reply{7, ToolOutput{"Peaks.", base::json::Value{{"points", points}}, std::nullopt}}));
}

void BM_ReplyRead(benchmark::State& state) {
  // The same body serves both parse benchmarks, which makes their times directly comparable.
  const std::string body = large_reply_body();
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse_server_message(body));
  }
  // The bytes of all iterations together give the throughput in the report.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_PlainParse(benchmark::State& state) {
  const std::string body = large_reply_body();
  for (auto _ : state) {
    // The baseline: the JSON is parsed into a value and no message is made from it.
    benchmark::DoNotOptimize(base::json::Value::parse(body));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

// Wall time is needed because much of a round trip is spent on other threads and in waiting, which
// this thread's CPU time would miss. Five repetitions give the median that the target refers to.
BENCHMARK(BM_Bridge)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Raw)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
// Parsing stays on the calling thread, so the default CPU time serves here.
BENCHMARK(BM_ReplyRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
