#pragma once

// An application host and content for the settings window's and the learn panel's tests: two
// application pages, a guidance flag, guides, a recent list and a note of the calls the window
// makes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/app_host.h"
#include "texts/lookup.h"
#include "ui/element.h"

namespace shell::testing {

class FakeContent final : public AppContent {
 public:
  bool guidance = true;
  std::vector<learn::Guide> guide_list;

  std::uint16_t content_revision() const override { return 0; }
  ui::Rgba brand_color() const override { return {}; }
  std::string_view craft_name() const override { return {}; }
  std::vector<HomeEntry> built_in_entries() const override { return {}; }
  std::vector<HomeEntry> new_document_presets() const override { return {}; }
  std::shared_ptr<EditorStep> new_callbacks() const override { return nullptr; }
  std::string_view custom_format_label() const override { return {}; }
  std::vector<HomeEntry> templates() const override { return {}; }
  std::vector<home::Sample> samples() const override { return {}; }
  std::vector<learn::Guide> guides() const override { return guide_list; }
  std::optional<ui::AnyElement> guide_extra_element(std::string_view, ui::ViewContext&) const override {
    return std::nullopt;
  }
  std::vector<std::string_view> openable_extensions() const override { return {}; }
  std::vector<std::string> recent_documents(ui::App&) const override { return {}; }
  bool with_editor(ui::App&, const EditorStep&) const override { return false; }
  void open_paths(std::vector<std::filesystem::path>, ui::App&) const override {}
  ThumbnailReader thumbnail_reader() const override { return {}; }
  std::optional<ThumbnailOverride> thumbnail_override(const std::filesystem::path&) const override {
    return std::nullopt;
  }
  bool can_open_path(const std::filesystem::path&) const override { return false; }
  bool reduce_motion_applies() const override { return guidance; }
  std::optional<std::string> start_subtitle() const override { return std::nullopt; }
  bool shows_start_extras() const override { return false; }
  std::vector<HomeEntry> start_notices() const override { return {}; }
  std::string_view app_icon() const override { return {}; }
  void forget_recent(const std::filesystem::path&, ui::App&) const override {}
};

class FakeHost final : public AppHost {
 public:
  FakeContent content;
  std::vector<std::string> recent{"/tmp/a.wav"};
  int cleared = 0;
  // The pages the window asked rows for, in order.
  std::vector<std::string> rows_asked;

  void handle_quit_request(ui::App&) override {}
  bool with_current_editor(ui::App&, const EditorStep&) override { return false; }
  bool uses_documents() const override { return true; }
  bool has_recent_documents(ui::App&) override { return !recent.empty(); }
  void clear_recent_documents(ui::App&) override {
    recent.clear();
    ++cleared;
  }
  // Titled in the language current when asked, as the application's host titles them.
  std::vector<AppSettingsPage> settings_pages() const override {
    const auto& texts = l10n::texts<l10n::EditorTexts>();
    return {{"Audio", std::string(texts.settings_audio), "icons/speaker.svg"},
            {"Editing", std::string(texts.settings_editing), "icons/scissors.svg"}};
  }
  std::string_view text(std::size_t) const override { return {}; }
  const AppContent& home_content() const override { return content; }
  // The application's rows of a page; a placeholder row naming the page when none are given.
  std::function<std::vector<ui::AnyElement>(std::string_view page, ui::ViewContext& cx)> rows;

  std::vector<ui::AnyElement> settings_rows(std::string_view page, ui::ViewContext& cx) override {
    rows_asked.emplace_back(page);
    if (rows) return rows(page, cx);
    std::vector<ui::AnyElement> placeholder;
    placeholder.push_back(
        ui::div().id("app-rows-" + std::string(page)).child(std::string(page) + " rows").into_any_element());
    return placeholder;
  }
};

}  // namespace shell::testing
