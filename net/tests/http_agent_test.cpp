/*
 * Drives HttpAgent against real loopback servers, checking both what the client reports and what
 * the server recorded. The fixture clears the proxy variables before each test and builds agents
 * that trust the given server's certificate; fetch collects the status calls and the body of one
 * transfer. Failing cases also look at the server's request counts where it matters that nothing
 * was sent. The last test needs no server and pins the texts of the update errors.
 */
#include "net/http_agent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "net/testing/loopback_https_server.h"

namespace sound_app::net {
namespace {

using testing::LoopbackHttpsServer;
using testing::Route;

HttpAgentSettings with_user_agent(std::string user_agent) {
  HttpAgentSettings settings;
  settings.user_agent = std::move(user_agent);
  return settings;
}

HttpAgentSettings allowing_local_http(bool allow) {
  HttpAgentSettings settings;
  settings.allow_local_http = allow;
  return settings;
}

HttpAgentSettings with_limits(std::chrono::milliseconds connect, std::chrono::milliseconds stall) {
  HttpAgentSettings settings;
  settings.connect_limit = connect;
  settings.stall_limit = stall;
  return settings;
}

class HttpAgentTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::clear_proxy_environment(); }

  HttpAgent agent(const LoopbackHttpsServer& server, HttpAgentSettings settings = {}) {
    // Only an empty name is filled in, so a test that sets its own User-Agent keeps it.
    if (settings.user_agent.empty()) {
      settings.user_agent = "orv-test/1";
    }
    // Each server makes its own certificate, so an agent built for one server does not trust
    // another.
    settings.ca_file = server.ca_file();
    return HttpAgent(std::move(settings));
  }

  struct Fetched {
    std::expected<Answer, UpdateError> result;
    std::string body;
    int status_calls = 0;
  };

  static Fetched fetch(HttpAgent& agent, const std::string& address, const std::atomic<bool>* cancel = nullptr) {
    // An expected needs some value at the start; this error stands in until get returns and
    // replaces it.
    Fetched fetched{std::unexpected(UpdateError::cancelled()), {}, 0};
    const AnswerReader reader{
        .on_status = [&](std::uint16_t) { return ++fetched.status_calls > 0; },
        .on_piece =
            [&](std::span<const std::uint8_t> piece) {
              // Exactly one status call must have come before any piece, so a missing, late or
              // repeated one fails here.
              EXPECT_EQ(fetched.status_calls, 1) << "the status comes before the body";
              fetched.body.append(reinterpret_cast<const char*>(piece.data()), piece.size());
              return true;
            },
    };
    fetched.result = agent.get(address, reader, cancel);
    return fetched;
  }
};

TEST_F(HttpAgentTest, StreamsTheBodyAfterTheStatusAndSendsTheUserAgent) {
  LoopbackHttpsServer server;
  // The body is much longer than one TLS record, so it has to be put together from several reads.
  server.route("/file", Route::answer(std::string(300'000, 'x')));
  HttpAgent client = agent(server, with_user_agent("zorvik-sound/1.2.1 models"));
  const Fetched fetched = fetch(client, server.url("/file"));
  ASSERT_TRUE(fetched.result.has_value()) << fetched.result.error().message();
  EXPECT_EQ(fetched.result->status, 200);
  EXPECT_FALSE(fetched.result->stopped);
  EXPECT_EQ(fetched.body, std::string(300'000, 'x'));
  const std::string request = server.last_request("/file");
  EXPECT_NE(request.find("User-Agent: zorvik-sound/1.2.1 models\r\n"), std::string::npos) << request;
  // The agent must not offer compression, so the bytes it hands on are the file's own.
  EXPECT_EQ(request.find("Accept-Encoding"), std::string::npos) << request;
}

TEST_F(HttpAgentTest, SendsTheCallersHeadersOnlyWithTheirRequest) {
  LoopbackHttpsServer server;
  server.route("/feed", Route::answer("{}"));
  HttpAgent client = agent(server);
  const std::string_view headers[] = {"Accept: application/json", "Cache-Control: no-cache"};
  // An AnswerReader without callbacks is allowed: the answer is still received and its status
  // returned.
  ASSERT_TRUE(client.get(server.url("/feed"), AnswerReader{}, nullptr, headers).has_value());
  const std::string with = server.last_request("/feed");
  EXPECT_NE(with.find("\r\nAccept: application/json\r\n"), std::string::npos) << with;
  // No line end is expected after this value, because last_request cuts the text before the
  // closing blank line and this header may be the last one.
  EXPECT_NE(with.find("\r\nCache-Control: no-cache"), std::string::npos) << with;
  // The second request uses the same agent, so a header kept from the first would show up in it.
  ASSERT_TRUE(client.get(server.url("/feed"), AnswerReader{}).has_value());
  const std::string without = server.last_request("/feed");
  EXPECT_EQ(without.find("Cache-Control"), std::string::npos) << without;
}

TEST_F(HttpAgentTest, EveryStatusIsAnAnswer) {
  LoopbackHttpsServer server;
  server.route("/gone", Route::answer("gone", 410));
  HttpAgent client = agent(server);
  // "/gone" is a scripted 410, while "/missing" has no route and gets the server's own 404.
  for (const auto& [path, status] : {std::pair{"/gone", 410}, {"/missing", 404}}) {
    const Fetched fetched = fetch(client, server.url(path));
    ASSERT_TRUE(fetched.result.has_value()) << path;
    EXPECT_EQ(fetched.result->status, status) << path;
    EXPECT_EQ(fetched.status_calls, 1) << path;
  }
}

TEST_F(HttpAgentTest, AnEmptyBodyStillGivesItsStatus) {
  LoopbackHttpsServer server;
  server.route("/empty", Route::answer(""));
  HttpAgent client = agent(server);
  // With no body there is no piece to trigger the status callback, yet it still has to come
  // exactly once.
  const Fetched fetched = fetch(client, server.url("/empty"));
  ASSERT_TRUE(fetched.result.has_value());
  EXPECT_EQ(fetched.result->status, 200);
  EXPECT_EQ(fetched.status_calls, 1);
}

// A chain of `hops` redirects ending at "/end".
void route_redirect_chain(LoopbackHttpsServer& server, int hops) {
  for (int hop = 0; hop < hops; ++hop) {
    // For two hops, /hop0 leads to /hop1 and /hop1 to /end.
    const std::string next = hop + 1 == hops ? "/end" : "/hop" + std::to_string(hop + 1);
    server.route("/hop" + std::to_string(hop), Route::redirect(server.url(next)));
  }
  server.route("/end", Route::answer("arrived"));
}

TEST_F(HttpAgentTest, FollowsFiveRedirectsButNotSix) {
  // Five hops run from /hop0 through /hop4 to /end, which is the most the agent follows. With six,
  // /hop5 sends one redirect too many, and the transfer fails before /end is asked for.
  for (const auto& [hops, follows] : {std::pair{5, true}, {6, false}}) {
    LoopbackHttpsServer server;
    route_redirect_chain(server, hops);
    HttpAgent client = agent(server);
    const Fetched fetched = fetch(client, server.url("/hop0"));
    if (follows) {
      ASSERT_TRUE(fetched.result.has_value()) << hops;
      EXPECT_EQ(fetched.body, "arrived");
    } else {
      ASSERT_FALSE(fetched.result.has_value()) << hops;
      EXPECT_EQ(fetched.result.error().kind(), UpdateErrorKind::Network);
      EXPECT_EQ(server.requests("/end"), 0u);
    }
  }
}

TEST_F(HttpAgentTest, RefusesPlainHttpAddressesAndRedirectsToThem) {
  LoopbackHttpsServer server;
  const std::string plain = "http://127.0.0.1:" + std::to_string(server.port()) + "/end";
  server.route("/to-http", Route::redirect(plain));
  server.route("/end", Route::answer("arrived"));
  // Allowing local http concerns the address given to get, not where a redirect leads, so both
  // agents must refuse this one.
  for (const bool allow_local_http : {false, true}) {
    HttpAgent client = agent(server, allowing_local_http(allow_local_http));
    const Fetched redirected = fetch(client, server.url("/to-http"));
    ASSERT_FALSE(redirected.result.has_value()) << allow_local_http;
    EXPECT_EQ(redirected.result.error().kind(), UpdateErrorKind::Network);
  }
  // The default settings do not allow local http, so here the address itself is refused without a
  // redirect.
  HttpAgent client = agent(server);
  const Fetched direct = fetch(client, plain);
  ASSERT_FALSE(direct.result.has_value());
  EXPECT_EQ(direct.result.error().kind(), UpdateErrorKind::Network);
  EXPECT_EQ(server.requests("/end"), 0u);
}

TEST_F(HttpAgentTest, FailsOnPeersItCannotVerify) {
  LoopbackHttpsServer other_name(testing::ServerSettings::for_name("other.invalid"));
  other_name.route("/file", Route::answer("secret"));
  HttpAgent trusting_other = agent(other_name);
  const Fetched wrong_name = fetch(trusting_other, other_name.url("/file"));
  ASSERT_FALSE(wrong_name.result.has_value());
  EXPECT_EQ(wrong_name.result.error().kind(), UpdateErrorKind::Network);

  LoopbackHttpsServer unknown_authority;
  unknown_authority.route("/file", Route::answer("secret"));
  // Here the name matches and the authority does not: without a ca_file the agent goes by the
  // system's certificates, which do not include the one this server just made.
  HttpAgent system_roots = build_http_agent("orv-test/1", false);
  const Fetched untrusted = fetch(system_roots, unknown_authority.url("/file"));
  ASSERT_FALSE(untrusted.result.has_value());
  EXPECT_EQ(untrusted.result.error().kind(), UpdateErrorKind::Network);
  EXPECT_FALSE(untrusted.result.error().detail().empty());
  // Verification belongs to the handshake, so a refused peer never gets to see the request.
  EXPECT_EQ(other_name.requests("/file") + unknown_authority.requests("/file"), 0u);
}

TEST_F(HttpAgentTest, SilentPeersFailAsNetworkErrors) {
  LoopbackHttpsServer no_handshake(testing::ServerSettings::without_handshake());
  // The TCP connection succeeds and only the handshake hangs, so this shows that the connection
  // limit covers both. The stall limit of 60 s is far too long to be what ends it.
  HttpAgent waiting_for_handshake = agent(no_handshake, with_limits(std::chrono::milliseconds(300), std::chrono::seconds(60)));
  const Fetched unshaken = fetch(waiting_for_handshake, no_handshake.url("/file"));
  ASSERT_FALSE(unshaken.result.has_value());
  EXPECT_EQ(unshaken.result.error().kind(), UpdateErrorKind::Network);

  LoopbackHttpsServer stalling;
  stalling.route("/file", Route::answer(std::string(100'000, 's')).stalling_after(1000));
  // The limits are the other way round: the connection has plenty of time, and one second without
  // a byte ends the transfer.
  HttpAgent waiting_for_bytes = agent(stalling, with_limits(std::chrono::seconds(15), std::chrono::seconds(1)));
  const Fetched stalled = fetch(waiting_for_bytes, stalling.url("/file"));
  ASSERT_FALSE(stalled.result.has_value());
  EXPECT_EQ(stalled.result.error().kind(), UpdateErrorKind::Network);
  // Bytes that came before the stall have already been handed to the reader, so a failed transfer
  // can leave a partial body behind.
  EXPECT_EQ(stalled.body.size(), 1000u);
  EXPECT_EQ(stalled.result.error().message(), "network: nothing arrived for 1 s");
}

TEST_F(HttpAgentTest, AnEarlyCloseIsANetworkError) {
  LoopbackHttpsServer server;
  // The server announces 100,000 bytes and closes after 5000. The status was 200, but the missing
  // 95,000 bytes must make the result an error.
  server.route("/file", Route::answer(std::string(100'000, 'c')).closing_after(5000));
  HttpAgent client = agent(server);
  const Fetched fetched = fetch(client, server.url("/file"));
  ASSERT_FALSE(fetched.result.has_value());
  EXPECT_EQ(fetched.result.error().kind(), UpdateErrorKind::Network);
}

TEST_F(HttpAgentTest, TakesItsProxyFromTheEnvironment) {
  LoopbackHttpsServer server;
  server.route("/file", Route::answer("direct"));
  ::setenv("HTTPS_PROXY", ("http://127.0.0.1:" + std::to_string(testing::closed_port())).c_str(), 1);
  // The variable stays set while the agent is both built and used. It is removed before the
  // assertions, since a failing ASSERT leaves the test at once and would pass the proxy on to
  // later tests.
  HttpAgent client = agent(server);
  const Fetched fetched = fetch(client, server.url("/file"));
  ::unsetenv("HTTPS_PROXY");
  ASSERT_FALSE(fetched.result.has_value());
  EXPECT_EQ(fetched.result.error().kind(), UpdateErrorKind::Network);
  // An agent that ignored the variable would have reached the server and been answered "direct".
  EXPECT_EQ(server.requests("/file"), 0u);
}

TEST_F(HttpAgentTest, AReaderStopsTheTransfer) {
  LoopbackHttpsServer server;
  server.route("/file", Route::answer(std::string(2'000'000, 'r')));
  HttpAgent client = agent(server);
  std::size_t received = 0;
  // The same agent runs both rounds, so a stopped transfer must also leave it fit for the next
  // one.
  for (const bool stop_at_status : {true, false}) {
    received = 0;
    const AnswerReader reader{
        .on_status = [&](std::uint16_t) { return !stop_at_status; },
        .on_piece =
            [&](std::span<const std::uint8_t> piece) {
              received += piece.size();
              return false;
            },
    };
    const auto result = client.get(server.url("/file"), reader);
    // Stopping is the reader's choice and no failure, so the result holds an answer with the
    // status already received.
    ASSERT_TRUE(result.has_value()) << stop_at_status;
    EXPECT_TRUE(result->stopped);
    EXPECT_EQ(result->status, 200);
    // Stopped at the status, the reader gets no piece at all; stopped at the first piece, it has
    // some bytes but not the whole body.
    EXPECT_EQ(received == 0, stop_at_status);
    EXPECT_LT(received, 2'000'000u);
  }
}

TEST_F(HttpAgentTest, ACancelEndsAStalledTransfer) {
  LoopbackHttpsServer server;
  server.route("/file", Route::answer(std::string(100'000, 's')).stalling_after(10));
  HttpAgent client = agent(server);
  std::atomic<bool> cancel{false};
  // The callback returns true, so it does not stop the transfer itself. The server then goes
  // silent after 10 bytes, and only the polled flag can end the wait as Cancelled; the stall limit
  // would report Network instead. An empty on_status is allowed too.
  const AnswerReader reader{.on_status = {}, .on_piece = [&](std::span<const std::uint8_t>) {
                              cancel = true;
                              return true;
                            }};
  const auto result = client.get(server.url("/file"), reader, &cancel);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), UpdateErrorKind::Cancelled);
}

TEST(UpdateErrorTest, DisplayTexts) {
  // Errors made with a detail put it into their text, as 404 in "the server answered 404"; the
  // others have a fixed sentence.
  const std::pair<UpdateError, std::string> rows[] = {
      {UpdateError::not_readable("format 2"), "the update information is not readable: format 2"},
      {UpdateError::unknown_key(), "the update information is signed with a key this app does not know"},
      {UpdateError::bad_signature(), "the update information's signature does not match"},
      {UpdateError::other_product(), "the update information is for another product"},
      {UpdateError::not_https(), "an update file is not offered over HTTPS"},
      {UpdateError::size_mismatch(), "the download's size does not match the signed size"},
      {UpdateError::checksum_mismatch(), "the download's checksum does not match the signed checksum"},
      {UpdateError::server_status(404), "the server answered 404"},
      {UpdateError::network("Connection refused"), "network: Connection refused"},
      {UpdateError::file("No space left on device"), "file: No space left on device"},
      {UpdateError::cancelled(), "cancelled"},
  };
  for (const auto& [error, text] : rows) {
    EXPECT_EQ(error.message(), text);
  }
}

}  // namespace
}  // namespace sound_app::net
