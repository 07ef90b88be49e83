/*
 * Runs the update check against real loopback servers to test its transport rules: HTTPS only,
 * status 200 only, a size limit, and a peer whose certificate is trusted. Nearly all the refused
 * answers carry a correctly signed envelope, so a failure comes from the transport and not from
 * the content. The listeners count what reaches them, which shows that a refused address was not
 * contacted.
 */
#include "shell/update/check_for_update.h"

#include <gtest/gtest.h>

#include "net/testing/loopback_https_server.h"
#include "net/testing/plain_listener.h"
#include "shell/tests/update_fixtures.h"

namespace shell::update {
namespace {

using sound_app::net::UpdateErrorKind;
using sound_app::net::testing::LoopbackHttpsServer;
using sound_app::net::testing::PlainListener;
using sound_app::net::testing::Route;
using testing::asset_text;
using testing::KeyPair;
using testing::manifest_text;
using testing::signed_envelope;

class CheckTransportTest : public ::testing::Test {
 protected:
  // Proxy variables of the machine could send the requests elsewhere than to the loopback servers.
  void SetUp() override { sound_app::net::testing::clear_proxy_environment(); }

  LoopbackHttpsServer server;
  KeyPair ours;
  // The initializer reads `server`, so `server` must be declared above this member.
  UpdateEnvironment environment = [&] {
    UpdateEnvironment made = testing::test_environment();
    made.ca_file = server.ca_file();
    return made;
  }();

  UpdateConfig config_for(std::string_view path) {
    return UpdateConfig{server.url(path), {ours.trusted("release")}, false};
  }
  std::string good_envelope() {
    return signed_envelope(ours, "release", manifest_text("1.2.2", "{\"linux\":" + asset_text() + "}"));
  }
};

TEST_F(CheckTransportTest, FetchesAGoodEnvelopeWithTheUpdateHeaders) {
  server.route("/feed", Route::answer(good_envelope()));
  const CheckOutcome outcome = check_for_update(config_for("/feed"), environment);
  ASSERT_TRUE(outcome.has_value()) << outcome.error().message();
  // Two layers: the outer value says that the check succeeded, the inner one that it found an
  // update, here 1.2.2 for an app at 1.2.1.
  ASSERT_TRUE(outcome->has_value());
  EXPECT_EQ((**outcome).version, (VersionTriple{1, 2, 2}));
  const std::string request = server.last_request("/feed");
  // The leading line break ties each match to the start of a header line.
  for (const std::string_view header :
       {"\r\nUser-Agent: zorvik-sound/1.2.1 (linux)", "\r\nAccept: application/json", "\r\nCache-Control: no-cache"}) {
    EXPECT_NE(request.find(header), std::string::npos) << header << "\n" << request;
  }
}

TEST_F(CheckTransportTest, OnlyStatus200IsAnAnswer) {
  // The body is a good envelope each time, so only the status can cause the error.
  for (const std::uint16_t status : {304, 404, 500}) {
    server.route("/status", Route::answer(good_envelope(), status));
    const CheckOutcome outcome = check_for_update(config_for("/status"), environment);
    ASSERT_FALSE(outcome.has_value()) << status;
    EXPECT_EQ(outcome.error(), UpdateError::server_status(status));
  }
}

TEST_F(CheckTransportTest, TheEnvelopeMayFillTheLimitButNotPassIt) {
  std::string at_limit = good_envelope();
  // Pads the envelope with trailing spaces to exactly the limit, which leaves its content valid;
  // one more space makes 65537 bytes and must fail.
  at_limit.resize(kEnvelopeLimit, ' ');
  server.route("/full", Route::answer(at_limit));
  const CheckOutcome full = check_for_update(config_for("/full"), environment);
  ASSERT_TRUE(full.has_value()) << full.error().message();
  EXPECT_TRUE(full->has_value());

  server.route("/over", Route::answer(at_limit + " "));
  const CheckOutcome over = check_for_update(config_for("/over"), environment);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().message(), "network: the answer is larger than 65536 bytes");
}

TEST_F(CheckTransportTest, NeverFollowsARedirectToPlainHttp) {
  const PlainListener plain;
  server.route("/moved", Route::redirect(plain.url("/feed")));
  const CheckOutcome outcome = check_for_update(config_for("/moved"), environment);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error().kind(), UpdateErrorKind::Network);
  EXPECT_EQ(plain.connections(), 0u);
}

TEST_F(CheckTransportTest, APeerOutsideTheTrustedCertificatesFails) {
  // Has a certificate of its own, while the environment trusts only the CA file of `server`.
  LoopbackHttpsServer stranger;
  stranger.route("/feed", Route::answer(good_envelope()));
  const UpdateConfig config{stranger.url("/feed"), {ours.trusted("release")}, false};
  const CheckOutcome outcome = check_for_update(config, environment);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error().kind(), UpdateErrorKind::Network);
  // The connection must fail before a request is sent.
  EXPECT_EQ(stranger.requests("/feed"), 0u);
}

TEST_F(CheckTransportTest, APlainHttpFeedIsNeverFetched) {
  const PlainListener plain;
  const UpdateConfig config{plain.url("/feed"), {ours.trusted("release")}, false};
  EXPECT_EQ(check_for_update(config, environment), CheckOutcome(std::unexpected(UpdateError::not_https())));
  EXPECT_EQ(plain.connections(), 0u);
}

}  // namespace
}  // namespace shell::update
