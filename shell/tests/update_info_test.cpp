/*
 * Checks how version numbers are parsed and how a signed envelope is judged. Most cases build a
 * manifest with the fixtures, sign it with a key from the test configuration and pass it to
 * judge_envelope, whose result is turned into one line of text to compare. The tables therefore
 * pin the exact error messages as well as the offers. Taken together they show that the signature
 * is settled before the manifest's fields are looked at.
 */
#include "shell/update/update_info.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/tests/update_fixtures.h"
#include "shell/update/check_for_update.h"

namespace shell::update {
namespace {

using testing::asset_text;
using testing::base64_of;
using testing::envelope_text;
using testing::KeyPair;
using testing::manifest_text;
using testing::signed_envelope;

TEST(VersionTripleTest, ThreePartsOfPlainDigits) {
  // A part is a lone 0 or has no leading zero, and goes up to nine digits: 999999999 passes, while
  // 1000000000 is refused. Signs, spaces and suffixes are refused as well.
  const std::pair<std::string_view, std::optional<VersionTriple>> rows[] = {
      {"1.2.3", VersionTriple{1, 2, 3}},
      {"0.0.0", VersionTriple{0, 0, 0}},
      {"999999999.0.10", VersionTriple{999999999, 0, 10}},
      {"1.2", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"1.2.3.", std::nullopt},
      {"01.2.3", std::nullopt},
      {" 1.2.3", std::nullopt},
      {"1.2.3-beta", std::nullopt},
      {"1.2.+3", std::nullopt},
      {"1..3", std::nullopt},
      {"1.2.1000000000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, triple] : rows) {
    EXPECT_EQ(parse_version_triple(text), triple) << text;
  }
}

// GoogleTest makes a new fixture object for each test, so every test gets fresh key pairs and may
// change the environment without affecting the others.
class EnvelopeTest : public ::testing::Test {
 protected:
  KeyPair ours;
  KeyPair other;
  UpdateEnvironment environment = testing::test_environment();
  // Both pairs are trusted, each under its own id. The initializer reads `ours` and `other`, so
  // they must stay declared above it, since members are initialized in declaration order.
  UpdateConfig config{"https://updates.example/feed.json", {ours.trusted("release"), other.trusted("spare")}, false};

  // Judging has three results: an error, success without an offer, and success with one. The outer
  // value is tested first, then the optional inside it, and `**outcome` is valid only after both.
  // "up to date" also stands for a newer version that has no file for this platform.
  std::string judged(std::string_view body) {
    const CheckOutcome outcome = judge_envelope(body, config, environment);
    if (!outcome) {
      return outcome.error().message();
    }
    if (!*outcome) {
      return "up to date";
    }
    const UpdateOffer& offer = **outcome;
    return fmt::format("offer {}.{}.{} {} {} {} {}", offer.version[0], offer.version[1], offer.version[2], offer.url,
                       offer.sha256, offer.size, offer.notes.value_or("(no notes)"));
  }
  // The signature is valid here, so the manifest's content alone decides the result.
  std::string signed_by_us(std::string_view manifest) { return judged(signed_envelope(ours, "release", manifest)); }
};

// Must stay equal to the default sha256 of asset_text, because expected offers are formatted with
// it while the manifests use that default.
constexpr std::string_view kDigest = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST_F(EnvelopeTest, AGenuineNewerVersionForThisPlatformIsOffered) {
  // Two platforms with different URLs show that the linux entry is the one picked. The same
  // manifest is then signed with the second trusted key, which must work just as well under its
  // own id.
  const std::string files = "{\"linux\":" + asset_text() + ",\"macos\":" + asset_text("https://downloads.example/o.dmg") + "}";
  EXPECT_EQ(signed_by_us(manifest_text("1.2.2", files)),
            fmt::format("offer 1.2.2 https://downloads.example/orvandel.tar.gz {} 1048576 Faster exports.", kDigest));
  EXPECT_EQ(judged(signed_envelope(other, "spare", manifest_text("1.2.2", files))),
            fmt::format("offer 1.2.2 https://downloads.example/orvandel.tar.gz {} 1048576 Faster exports.", kDigest));
}

TEST_F(EnvelopeTest, TheEnvelopeTakesExactlyItsKeys) {
  const std::string manifest = base64_of(manifest_text("1.2.2", "{}"));
  // The manifest text is built a second time with the same arguments, so the signed bytes equal
  // those encoded above. Different arguments would break the signature and change the array row's
  // result.
  const std::string signature = base64_of(ours.sign(testing::kContext, manifest_text("1.2.2", "{}")));
  // The envelope may also be an array of its three values in field order. That row ends as "up to
  // date" because the files are empty, although 1.2.2 is newer. In the duplicate row, column 37 is
  // the closing quote of the second "key". In "not json", the n could begin null, so the error
  // falls on the second character.
  const std::pair<std::string, std::string> rows[] = {
      {R"({"manifest":"a","key":"release","signature":"b","x":1})",
       "the update information is not readable: unknown field `x`, expected one of `manifest`, `key`, `signature`"},
      {R"({"manifest":"a","key":"release"})", "the update information is not readable: missing field `signature`"},
      {R"({"manifest":"a","key":"release","key":"spare","signature":"b"})",
       "the update information is not readable: duplicate field `key` at line 1 column 37"},
      {"[\"" + manifest + "\",\"release\",\"" + signature + "\"]", "up to date"},
      {"{\"manifest\":1}", "the update information is not readable: invalid type: integer `1`, expected a string"},
      {"not json", "the update information is not readable: syntax error while parsing value - invalid literal at line 1 column 2"},
  };
  for (const auto& [body, expected] : rows) {
    EXPECT_EQ(judged(body), expected) << body;
  }
}

TEST_F(EnvelopeTest, OnlyTheNamedTrustedKeyAndAnExactSignaturePass) {
  const std::string manifest = manifest_text("1.2.2", "{}");
  const std::string good_signature = base64_of(ours.sign(testing::kContext, manifest));
  const std::vector<std::uint8_t> signature = ours.sign(testing::kContext, manifest);
  // One byte less and one byte more than a real signature, both properly encoded, so the length is
  // what fails.
  std::vector<std::uint8_t> short_signature(signature.begin(), signature.end() - 1);
  std::vector<std::uint8_t> long_signature = signature;
  long_signature.push_back(0);
  std::string flipped_manifest = manifest;
  // Turns the o of "format" into n. The row expects the signature error and not an unknown field,
  // so the manifest must not be parsed before its signature is verified.
  flipped_manifest[3] ^= 1;
  std::string flipped_context(testing::kContext);
  flipped_context[0] ^= 1;
  const std::string unknown = "the update information is signed with a key this app does not know";
  const std::string bad = "the update information's signature does not match";
  // The id must match exactly, so "release " with a trailing space is unknown. A signature by
  // `other` under "release" fails although both keys are trusted, because the id selects the one
  // key to try. A 64-byte signature encodes to 88 characters ending in "==", so dropping two
  // removes just the padding. A signature that cannot be decoded gives the same text as one that
  // does not match, whereas a manifest that is not base64 is reported as unreadable.
  const std::pair<std::string, std::string> rows[] = {
      {signed_envelope(ours, "unknown", manifest), unknown},
      {signed_envelope(ours, "release ", manifest), unknown},
      {signed_envelope(other, "release", manifest), bad},
      {envelope_text(base64_of(manifest), "release", base64_of(short_signature)), bad},
      {envelope_text(base64_of(manifest), "release", base64_of(long_signature)), bad},
      {envelope_text(base64_of(manifest), "release", good_signature.substr(0, good_signature.size() - 2)), bad},
      {envelope_text(base64_of(manifest), "release", "-_" + good_signature.substr(2)), bad},
      {envelope_text(base64_of(manifest), "release", "QR=="), bad},
      {envelope_text("not base64!", "release", good_signature),
       "the update information is not readable: manifest is not base64"},
      {envelope_text(base64_of(flipped_manifest), "release", good_signature), bad},
      {signed_envelope(ours, "release", manifest, flipped_context), bad},
      {signed_envelope(ours, "release", manifest), "up to date"},
  };
  for (const auto& [body, expected] : rows) {
    EXPECT_EQ(judged(body), expected) << body;
  }
}

TEST_F(EnvelopeTest, TheSignedManifestIsCheckedInOrder) {
  const std::string good = "{\"linux\":" + asset_text() + "}";
  const std::string not_readable = "the update information is not readable: ";
  // Every row is validly signed. The plain HTTP file is for windows, yet it refuses the manifest
  // on linux, so files for other platforms are checked too. A digest needs 64 characters, and
  // capitals are refused. Sizes run from 1 to 2147483648, which is 2 GiB, and one byte more fails.
  // Version 1.2.1 equals this build's and is not offered. The `mirror` row also has a one-letter
  // digest, but the unknown field is reported first. The last row writes manifest and file as
  // arrays in field order, with null for the notes.
  const std::pair<std::string, std::string> rows[] = {
      {manifest_text("1.2.2", good, "zorvik-sound", 2), not_readable + "format 2"},
      {manifest_text("1.2.2", good, "zorvik-sound "), "the update information is for another product"},
      {manifest_text("1.3", good), not_readable + "version 1.3"},
      {manifest_text("1.3.0-rc1", good), not_readable + "version 1.3.0-rc1"},
      {manifest_text("1.2.2", "{\"linux\":" + asset_text() + ",\"windows\":" +
                                  asset_text("http://downloads.example/o.exe") + "}"),
       "an update file is not offered over HTTPS"},
      {manifest_text("1.2.2", "{\"linux\":" + asset_text("https://d.example/o", std::string(64, 'A')) + "}"),
       not_readable + "sha256"},
      {manifest_text("1.2.2", "{\"linux\":" + asset_text("https://d.example/o", std::string(63, 'a')) + "}"),
       not_readable + "sha256"},
      {manifest_text("1.2.2", "{\"linux\":" + asset_text("https://d.example/o", kDigest, "0") + "}"),
       not_readable + "size"},
      {manifest_text("1.2.2", "{\"linux\":" + asset_text("https://d.example/o", kDigest, "2147483649") + "}"),
       not_readable + "size"},
      {manifest_text("1.2.2", "{\"linux\":" + asset_text("https://d.example/o", kDigest, "2147483648") + "}"),
       fmt::format("offer 1.2.2 https://d.example/o {} 2147483648 Faster exports.", kDigest)},
      {manifest_text("1.2.2", good, "zorvik-sound", 1, "null"),
       fmt::format("offer 1.2.2 https://downloads.example/orvandel.tar.gz {} 1048576 (no notes)", kDigest)},
      {manifest_text("1.2.2", good, "zorvik-sound", 1, ""),
       fmt::format("offer 1.2.2 https://downloads.example/orvandel.tar.gz {} 1048576 (no notes)", kDigest)},
      {manifest_text("1.2.2", "{}"), "up to date"},
      {manifest_text("1.2.1", good), "up to date"},
      {manifest_text("1.2.0", good), "up to date"},
      {manifest_text("2.0.0", "{\"macos\":" + asset_text() + "}"), "up to date"},
      {R"({"format":1,"product":"zorvik-sound","version":"1.2.2","files":{},"x":0})",
       not_readable + "unknown field `x`, expected one of `format`, `product`, `version`, `notes`, `files`"},
      {manifest_text("1.2.2", R"({"linux":{"url":"https://d.example/o","sha256":"a","size":1,"mirror":""}})"),
       not_readable + "unknown field `mirror`, expected one of `url`, `sha256`, `size`"},
      {R"([1,"zorvik-sound","1.2.2",null,{"linux":["https://d.example/o",")" + std::string(kDigest) + R"(",5]}])",
       fmt::format("offer 1.2.2 https://d.example/o {} 5 (no notes)", kDigest)},
  };
  for (const auto& [manifest, expected] : rows) {
    EXPECT_EQ(signed_by_us(manifest), expected) << manifest;
  }
}

TEST_F(EnvelopeTest, VersionsCompareByNumberNotText) {
  environment.platform = "linux";
  // The file has to be for the platform set above, or even a newer version would come back as "up
  // to date".
  const std::string files = "{\"linux\":" + asset_text() + "}";
  // 1.10.0 is above this build's 1.2.1 as 1.10.0 is above 1.9.9.
  EXPECT_TRUE(signed_by_us(manifest_text("1.10.0", files)).starts_with("offer 1.10.0"));
  // The second parts decide, 9 against 10. Compared as text the order would be reversed, since the
  // character 1 sorts before 9.
  EXPECT_LT((VersionTriple{1, 9, 9}), (*parse_version_triple("1.10.0")));
}

}  // namespace
}  // namespace shell::update
