// The three menus of the application (the kit's context menu, the widget library's menu in a
// popover and an overflow row's "more" menu) with the longest real labels of the seven
// languages and with the awkward ones: no items, an empty label, a label of 10,000 characters.
// Every row keeps its height and its label on one line, no text reaches past its row, and the
// panel stays inside the window.

#include "texts/lookup.h"
#include "ui/actions/action.h"
#include "ui/keymap/keymap.h"
#include "ui/kit/menu.h"
#include "ui/kit/popover.h"
#include "ui/test/input.h"
#include "widgets/menu.h"
#include "widgets/overflow_row.h"
#include "widgets/testing/widget_harness.h"
#include "widgets/text_role.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace ui::components::menu {
namespace {

struct Rename final : UnitAction<Rename> {
  static constexpr std::string_view kName = "test::Rename";
};

constexpr Size kWindow{900, 600};
constexpr const char* kShortcut = "cmd-shift-r";

enum class MenuKind { Kit, Widget, Overflow };

struct LabelCase {
  std::string name;
  std::vector<std::string> labels;
};

// The entries of the marker, track and recent-document context menus in one language.
std::vector<std::string> context_menu_labels(l10n::Language language) {
  const auto& editor = l10n::texts<l10n::EditorTexts>(language);
  const auto& start = l10n::texts<l10n::StartTexts>(language);
  std::vector<std::string> labels;
  for (std::string_view label : {editor.rename_marker, editor.delete_marker, editor.rename_track, editor.duplicate_track,
                                 editor.delete_track, editor.save_as_favourite, start.show_in_finder, start.remove_from_list}) {
    labels.emplace_back(label);
  }
  return labels;
}

std::string very_long_label() {
  std::string label;
  while (label.size() < 10'000) label += "Marke umbenennen ";
  label.resize(10'000);
  return label;
}

std::vector<LabelCase> label_cases() {
  std::vector<LabelCase> cases;
  for (const auto& [language, code] : {std::pair{l10n::Language::en, "en"}, {l10n::Language::de, "de"}, {l10n::Language::fr, "fr"},
                                       {l10n::Language::es, "es"}, {l10n::Language::hu, "hu"}, {l10n::Language::sk, "sk"},
                                       {l10n::Language::ro, "ro"}}) {
    cases.push_back({code, context_menu_labels(language)});
  }
  cases.push_back({"no_items", {}});
  cases.push_back({"empty_label", {"", "Rename"}});
  cases.push_back({"ten_thousand_characters", {very_long_label(), "Rename"}});
  return cases;
}

ElementId entry_id(std::size_t i) { return ElementId("entry", static_cast<std::int64_t>(i)); }

std::vector<MenuItem> entries(const std::vector<std::string>& labels) {
  std::vector<MenuItem> items;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    MenuEntry entry(entry_id(i).text(), labels[i], menu_handler([](ViewContext&) {}));
    if (i == 0) entry.shortcut = kShortcut;
    items.emplace_back(std::move(entry));
  }
  return items;
}

// Draws the menu of `kind` with `labels` at the window's top right, where a panel hanging from its
// opener would leave the window, and opens it; answers the ids of its panel and of its rows, or
// nothing when there is no menu to open.
struct OpenMenu {
  std::string panel;
  std::vector<std::string> rows;
  float row_height = 0;
};

std::optional<OpenMenu> open_menu(test::WidgetHarness& h, MenuKind kind, const std::vector<std::string>& labels) {
  std::vector<std::string> row_ids;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    row_ids.push_back(kind == MenuKind::Kit ? part_id("labels", ElementId("item", static_cast<std::int64_t>(i))).text()
                                            : entry_id(i).text());
  }
  switch (kind) {
    case MenuKind::Kit:
      h.render([labels](ViewContext& cx) {
        const kit::MenuBuilder build = [labels](ViewContext&) {
          std::vector<kit::MenuItem> items;
          for (std::size_t i = 0; i < labels.size(); ++i) {
            items.push_back(i == 0 ? kit::MenuItem::with_action(labels[i], Rename{})
                                   : kit::MenuItem::with_handler(labels[i], [](ViewContext&) {}).check(i == 1));
          }
          return items;
        };
        return div()
            .size_full()
            .flex_row()
            .justify_end()
            .child(kit::context_menu("labels", div().id("lane").w(300).h(60).child("Lane"), build, cx))
            .into_any_element();
      }, kWindow);
      test::mouse_down(h, {kWindow.width - 20, 10}, MouseButton::Right);
      test::mouse_up(h, {kWindow.width - 20, 10}, MouseButton::Right);
      return OpenMenu{"labels.panel", row_ids, 24};
    case MenuKind::Widget:
      h.render([labels](ViewContext& cx) {
        return div()
            .size_full()
            .p(10)
            .flex_row()
            .justify_end()
            .child(kit::popover(
                "labels", Trigger(div().id("open").child("Open")).into_any_element(),
                [labels](const kit::PopoverHandle&, ViewContext&) { return Menu{entries(labels)}.into_any_element(); }, cx,
                nullptr, floating_panel))
            .into_any_element();
      }, kWindow);
      test::click(h, "labels.trigger");
      return OpenMenu{"labels.panel", row_ids, 32};
    case MenuKind::Overflow:
      h.render([labels](ViewContext&) {
        // Every entry folds: the row has room for its fixed item and the "more" button only.
        overflow::OverflowRow row("tools");
        row.gap = 4;
        row.align_start = true;
        for (MenuItem& item : entries(labels)) row.items.push_back({div().w(60).h(28).into_any_element(), std::get<MenuEntry>(std::move(item))});
        row.items.push_back({div().id("fixed").w(40).h(28).into_any_element(), std::nullopt});
        return div().size_full().p(10).flex_row().justify_end().child(div().w(80).h(28).flex_row().child(std::move(row))).into_any_element();
      }, kWindow);
      if (!h.find("tools-more-button")) return std::nullopt;
      test::click(h, "tools-more-button");
      return OpenMenu{"tools-more.panel", row_ids, 32};
  }
  return std::nullopt;
}

bool inside(const FrameNode& node, int ancestor, const std::vector<FrameNode>& nodes) {
  for (int at = node.parent; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
    if (at == ancestor) return true;
  }
  return false;
}

bool contains(const Bounds& outer, const Bounds& inner) {
  return inner.origin.x >= outer.origin.x - 0.5f && inner.origin.y >= outer.origin.y - 0.5f &&
         inner.right() <= outer.right() + 0.5f && inner.bottom() <= outer.bottom() + 0.5f;
}

// The shown texts inside the element `id`, with the bounds their laid-out lines take.
std::vector<std::pair<const FrameNode*, Bounds>> texts_in(test::Harness& h, std::string_view id) {
  const std::vector<FrameNode>& nodes = h.window().frame()->nodes();
  const FrameNode* holder = h.find(id);
  std::vector<std::pair<const FrameNode*, Bounds>> texts;
  if (!holder) return texts;
  const int at = static_cast<int>(holder - nodes.data());
  for (const FrameNode& node : nodes) {
    if (node.kind() != ElementKind::Text || node.hidden || !inside(node, at, nodes)) continue;
    const TextBlock& block = node.text();
    texts.emplace_back(&node, Bounds{node.bounds.origin, {block.width, block.height}});
  }
  return texts;
}

void PrintTo(const LabelCase& labels, std::ostream* out) { *out << labels.name; }
void PrintTo(MenuKind kind, std::ostream* out) { *out << static_cast<int>(kind); }

std::string case_name(MenuKind kind, const LabelCase& labels) {
  static constexpr const char* kinds[] = {"Kit", "Widget", "Overflow"};
  return std::string(kinds[static_cast<int>(kind)]) + "_" + labels.name;
}

struct MenuLabels : ::testing::TestWithParam<std::tuple<MenuKind, LabelCase>> {
  test::WidgetHarness h;
};

TEST_P(MenuLabels, RowsKeepTheirHeightAndTheirLabelsOnOneLineInsideTheWindow) {
  const auto& [kind, labels] = GetParam();
  add_key_bindings(h.app(), {*KeyBinding::make(kShortcut, Rename{}, "")});
  const std::optional<OpenMenu> menu = open_menu(h, kind, labels.labels);
  if (!menu) {
    // An overflow row without entries folds nothing and has no "more" menu.
    EXPECT_EQ(kind, MenuKind::Overflow);
    EXPECT_TRUE(labels.labels.empty());
    return;
  }
  const FrameNode* panel = h.find(menu->panel);
  ASSERT_NE(panel, nullptr) << "the menu did not open";
  EXPECT_TRUE(contains({{0, 0}, kWindow}, panel->bounds)) << "the panel leaves the window";
  if (kind != MenuKind::Kit) {
    const float width = panel->bounds.size.width - 8;  // the floating panel's padding
    EXPECT_GE(width, 200);
    EXPECT_LE(width, 360);
  }
  for (std::size_t i = 0; i < menu->rows.size(); ++i) {
    const std::string& row_id = menu->rows[i];
    const FrameNode* row = h.find(row_id);
    ASSERT_NE(row, nullptr) << row_id;
    EXPECT_EQ(row->bounds.size.height, menu->row_height) << row_id;
    EXPECT_TRUE(contains(panel->bounds, row->bounds)) << row_id << " leaves its panel";
    const auto texts = texts_in(h, row_id);
    ASSERT_FALSE(texts.empty()) << row_id;
    for (const auto& [node, drawn] : texts) {
      EXPECT_LE(node->text().lines.size(), 1u) << row_id << ": " << node->element->text.substr(0, 40);
      EXPECT_TRUE(contains(row->bounds, drawn)) << row_id << ": " << node->element->text.substr(0, 40) << " reaches past its row";
    }
    const std::string& label = labels.labels[i];
    const auto shown = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.first->element->text == label; });
    ASSERT_NE(shown, texts.end()) << row_id;
    if (label.empty()) continue;
    // A label is cut only where the panel cannot grow any more.
    const std::string line = shown->first->text().lines.front().text();
    if (label.size() < 100) {
      EXPECT_EQ(line, label) << row_id;
    } else {
      EXPECT_TRUE(line.ends_with("\u2026")) << row_id;
    }
  }
  EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndEdges, MenuLabels,
                         ::testing::Combine(::testing::Values(MenuKind::Kit, MenuKind::Widget, MenuKind::Overflow),
                                            ::testing::ValuesIn(label_cases())),
                         [](const auto& info) { return case_name(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace
}  // namespace ui::components::menu
