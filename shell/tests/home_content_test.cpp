/*
 * Drives open_accepted_paths through three stages in one app: no content host, a host given a mix
 * of paths, and a host given only paths it refuses. The app and the host's record of opened lists
 * carry over from stage to stage, so the later counts include the earlier calls.
 */
#include "shell/home/home_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/tests/start_content.h"
#include "texts/language.h"
#include "ui/test/harness.h"
#include "widgets/toast.h"

namespace shell::home::view {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(OpenAcceptedPaths, OpensWhatTheContentAcceptsOrShowsOneNotice) {
  l10n::ui_language.store(0);
  ui::test::Harness h;
  // Looks the toast up afresh on each call. A missing ToastState global and one without a current
  // toast both give nullopt, so it can be asked before any notice was shown.
  const auto notice = [&]() -> std::optional<std::string> {
    if (!h.app().has_global<ui::ToastState>() || !h.app().global<ui::ToastState>().current) return std::nullopt;
    return h.app().global<ui::ToastState>().current->message;
  };
  const Paths refused{"/music", "cover.png", "notes.txt"};
  open_accepted_paths(refused, h.app());
  EXPECT_EQ(notice(), std::nullopt) << "nothing without a content";

  const auto host = std::make_shared<testing::StartHost>();
  h.app().set_global(AppHostGlobal{host});
  open_accepted_paths(Paths{"cover.png", "talk.wav", "b.wav"}, h.app());
  EXPECT_EQ(host->content.opened, std::vector<Paths>{(Paths{"talk.wav", "b.wav"})});
  EXPECT_EQ(notice(), std::nullopt);

  open_accepted_paths(refused, h.app());
  // Still the one entry from before: a list with nothing acceptable must not reach the content,
  // not even as an empty list.
  EXPECT_EQ(host->content.opened.size(), 1U);
  EXPECT_EQ(notice(), "This app cannot open that kind of file.");
  EXPECT_FALSE(h.app().global<ui::ToastState>().current->is_error);
}

}  // namespace
}  // namespace shell::home::view
