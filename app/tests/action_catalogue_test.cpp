/*
 * Pins down the action registry built from the inventory: which names it holds and in which order,
 * what may be built from JSON, how actions compare, and what is recorded about them. The tests
 * read one shared registry and hold it against the two name lists of the catalogue.
 */
#include "app/actions/action_catalogue.h"

#include "actions/action_types.h"
#include "ui/actions/action_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sound_app::app {
namespace {

const ui::ActionRegistry& registry() {
  // Built on first use and then kept, so the tests must not depend on changing it.
  static const ui::ActionRegistry registry = [] {
    auto made = ui::ActionRegistry::from_inventory();
    EXPECT_TRUE(made) << made.error().message;
    return std::move(*made);
  }();
  return registry;
}

TEST(ActionCatalogue, SeventyTwoNamesInOrderAroundTheFrameworksOwn) {
  std::vector<std::string_view> names;
  for (const auto& registration : registry().registrations()) names.push_back(registration.name);
  // The sound names are matched from the front and the shell names from the back, so what remains
  // between them is the framework's own. With 58 and 14 names around two others, the registry
  // holds 74.
  const auto& sound = sound_action_names();
  const auto& shell = shell_action_names();
  ASSERT_EQ(sound.size(), 58u);
  ASSERT_EQ(shell.size(), 14u);
  EXPECT_EQ(sound.front(), "sound::Batch");
  EXPECT_EQ(sound[49], "sound::OpenEffect");
  EXPECT_EQ(sound.back(), "sound::Open");
  EXPECT_EQ(shell.front(), "shell::CheckForUpdates");
  EXPECT_EQ(shell.back(), "shell::HideOthers");
  // Keeps the range below valid: with fewer than 72 names, its start would lie behind its end.
  ASSERT_GE(names.size(), 72u);
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), names.begin()));
  EXPECT_TRUE(std::equal(shell.rbegin(), shell.rend(), names.rbegin()));
  const std::vector<std::string_view> between(names.begin() + 58, names.end() - 14);
  EXPECT_EQ(between, (std::vector<std::string_view>{"root::Tab", "root::TabPrev"}));
}

TEST(ActionCatalogue, UnitActionsBuildFromAnyJson) {
  // An action without a payload ignores the value, whatever its JSON type.
  for (const char* json : {"null", "{}", R"({"a": 1})", "3", "[true]", R"("text")"}) {
    auto built = registry().build("sound::Undo", base::json::Value::parse(json));
    ASSERT_TRUE(built) << json;
    EXPECT_TRUE((*built)->partial_eq(sound::Undo{}));
  }
  for (std::string_view name : shell_action_names()) {
    // Carries a payload and so refuses JSON; the next test covers it.
    if (name == "shell::SetAppearance") continue;
    EXPECT_TRUE(registry().build(name, {})) << name;
  }
}

TEST(ActionCatalogue, PayloadActionsRefuseJson) {
  // Even an object that looks like a payload is refused, and the message names the action.
  for (const char* json : {"null", "3", R"({"id": 3})"}) {
    auto effect = registry().build("sound::OpenEffect", base::json::Value::parse(json));
    ASSERT_FALSE(effect);
    EXPECT_EQ(effect.error().message, "sound::OpenEffect cannot be built from JSON");
    auto appearance = registry().build("shell::SetAppearance", base::json::Value::parse(json));
    ASSERT_FALSE(appearance);
    EXPECT_EQ(appearance.error().message, "shell::SetAppearance cannot be built from JSON");
  }
}

TEST(ActionCatalogue, EqualityFollowsTypeAndPayload) {
  using actions::Appearance;
  using dsp::RackEffectId;
  EXPECT_TRUE(sound::OpenEffect(RackEffectId::Hiss).partial_eq(sound::OpenEffect(RackEffectId::Hiss)));
  EXPECT_FALSE(sound::OpenEffect(RackEffectId::Hiss).partial_eq(sound::OpenEffect(RackEffectId::Clicks)));
  // Different types compare unequal from either side, without a payload being read as the wrong
  // type.
  EXPECT_FALSE(sound::OpenEffect(RackEffectId::Hiss).partial_eq(sound::Undo{}));
  EXPECT_FALSE(sound::Undo{}.partial_eq(sound::OpenEffect(RackEffectId::Hiss)));
  EXPECT_FALSE(shell::SetAppearance(Appearance::Dark).partial_eq(shell::SetAppearance(Appearance::System)));
  // A boxed clone must keep both the type and the payload, or a copied action would no longer
  // equal its source.
  EXPECT_TRUE(shell::SetAppearance(Appearance::Dark).boxed_clone()->partial_eq(shell::SetAppearance(Appearance::Dark)));
  EXPECT_FALSE(sound::Cut{}.partial_eq(sound::Copy{}));
  EXPECT_EQ(sound::OpenEffect(RackEffectId::RemoveDc).boxed_clone()->as<sound::OpenEffect>()->payload(),
            RackEffectId::RemoveDc);
  EXPECT_EQ(shell::Quit{}.name(), "shell::Quit");
}

TEST(ActionCatalogue, OnlyOpenEffectIsDocumentedAndNoneHasASchema) {
  for (const auto& registration : registry().registrations()) {
    EXPECT_FALSE(registration.json_schema());
    EXPECT_TRUE(registration.deprecated_aliases.empty());
    EXPECT_FALSE(registration.deprecation_message);
    if (registration.name == "sound::OpenEffect") {
      EXPECT_EQ(registration.documentation, "Opens an effect's window (or adds it to the selected track).");
    } else {
      EXPECT_FALSE(registration.documentation) << registration.name;
    }
  }
}

}  // namespace
}  // namespace sound_app::app
