/*
 * Checks which links may leave the app and which dropped URLs become local paths. The first two
 * tests feed tables of URLs straight to checked_link and dropped_file_path. The last puts a
 * recording SystemServices into a harness app and calls open_link, so that a refused link can be
 * told from an opened one.
 */
#include "ui/services/links.h"

#include "ui/services/system_services.h"
#include "ui/test/harness.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(Links, OnlyHttpsWithAHostAndMailtoOpen) {
  struct Case {
    std::string_view url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"HTTPS://example.com/path?q=1#top", true},
      {"https://user@example.com:8443/", true},
      {"mailto:support@example.com", true},
      {"http://example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@/", false},
      {"https:example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:", false},
      {"https://exa mple.com", false},
      {"https://example.com\n--flag", false},
      {"example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto checked = checked_link(c.url);
    EXPECT_EQ(checked.has_value(), c.opens) << c.url;
    // There is an error to read only when the link was refused; its message quotes the URL
    // unchanged, line break included.
    if (!c.opens) {
      EXPECT_EQ(checked.error().message, fmt::format("refused to open {}", c.url));
    }
  }
}

// An empty host or localhost means this machine; another host gives no path. Escapes are decoded,
// so %20 becomes a space, while %00, the cut %2 and the non-hex %zz each refuse the whole URL.
TEST(Links, DroppedFileUrlsGiveLocalPaths) {
  struct Case {
    std::string_view url;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"file:///home/me/take%201.wav", "/home/me/take 1.wav"},
      {"file://localhost/tmp/a.flac", "/tmp/a.flac"},
      {"FILE://LocalHost/tmp/a.flac", "/tmp/a.flac"},
      {"file://server/share/a.wav", std::nullopt},
      {"file:relative/a.wav", std::nullopt},
      {"file:///tmp/a%00.wav", std::nullopt},
      {"file:///tmp/a%2", std::nullopt},
      {"file:///tmp/a%zz", std::nullopt},
      {"https://example.com/a.wav", std::nullopt},
      {"file://", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(dropped_file_path(c.url), c.path) << c.url;
}

struct ScriptedServices final : SystemServices {
  std::string clipboard;
  std::vector<std::string> opened;
  std::string clipboard_text() override { return clipboard; }
  void set_clipboard_text(const std::string& text) override { clipboard = text; }
  void open_url(const std::string& url) override { opened.push_back(url); }
  void reveal(const std::filesystem::path&) override {}
  void open_folder(const std::filesystem::path&) override {}
  bool reduce_motion_requested() override { return false; }
};

TEST(Links, ARefusedLinkOpensNothing) {
  test::Harness h;
  auto services = std::make_shared<ScriptedServices>();
  set_system_services(h.app(), services);
  EXPECT_TRUE(open_link(h.app(), "https://example.com"));
  EXPECT_EQ(open_link(h.app(), "ftp://example.com").error().message, "refused to open ftp://example.com");
  // One entry shows that the ftp link never reached open_url.
  EXPECT_EQ(services->opened, std::vector<std::string>{"https://example.com"});
}

}  // namespace
}  // namespace ui
