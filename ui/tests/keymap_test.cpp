/*
 * Checks how a Keymap chooses an action from the typed strokes and the path of contexts around the
 * focus, and how actions are compared, copied, registered and built by name. Small helpers turn
 * text into bindings and keystrokes and reduce a match to one word, so that a case fits on a line.
 * The keymap tests fill a map of their own, except for the one that counts redraws, which goes
 * through an app.
 */
#include "ui/keymap/keymap.h"

#include "ui/actions/action_registry.h"
#include "ui/actions/root_actions.h"
#include "ui/test/harness.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct Alpha final : UnitAction<Alpha> {
  static constexpr std::string_view kName = "test::Alpha";
};
struct Beta final : UnitAction<Beta> {
  static constexpr std::string_view kName = "test::Beta";
};
// Carries a number, and two Picks are equal only if their numbers are; the lookups by action below
// depend on that.
struct Pick final : PayloadAction<Pick, int> {
  static constexpr std::string_view kName = "test::Pick";
  using PayloadAction::PayloadAction;
};

KeyBinding binding(std::string_view keys, const Action& action, std::string_view context) {
  auto made = KeyBinding::make(keys, action, context);
  // The message is evaluated only when the check fails, so error() is not read on a result that
  // holds a binding.
  EXPECT_TRUE(made) << made.error().message;
  return std::move(*made);
}

// The parsed result is dereferenced unchecked, so the text must be a valid keystroke.
Keystroke key(std::string_view text) { return *parse_keystroke(text); }

// The path runs from the outermost context to the innermost. Pending is looked at first, so a
// sequence that has only begun is never reported as a finished match.
std::string_view matched(const Keymap& map, std::vector<Keystroke> typed, std::vector<std::string_view> path) {
  const KeyMatch match = map.match(typed, path);
  if (match.pending) return "pending";
  return match.binding ? match.binding->action().name() : "none";
}

TEST(Keymap, TheDeepestContextWinsThenTheLaterRegistration) {
  Keymap map;
  map.add({binding("tab", root::Tab{}, ""), binding("tab", Alpha{}, "Area"), binding("x", Alpha{}, "Area"),
           binding("x", Beta{}, "Area"), binding("y", Alpha{}, "Editor"), binding("y", Beta{}, "Area")});
  // No "Area" in the path, so the binding without a context is the one left. With "Area" present,
  // the next case, the binding tied to it wins.
  EXPECT_EQ(matched(map, {key("tab")}, {"Editor"}), "root::Tab");
  EXPECT_EQ(matched(map, {key("tab")}, {"Editor", "Area"}), "test::Alpha");
  // Both bindings for "x" sit at the same depth, so the order decides and the later one, Beta, is
  // chosen.
  EXPECT_EQ(matched(map, {key("x")}, {"Editor", "Area"}), "test::Beta");
  EXPECT_EQ(matched(map, {key("x")}, {"Editor"}), "none");
  // "Area" is deeper than "Editor" although registered later... and also when the other way round.
  EXPECT_EQ(matched(map, {key("y")}, {"Editor", "Area"}), "test::Beta");
  EXPECT_EQ(matched(map, {key("y")}, {"Area", "Editor"}), "test::Alpha");
  // Modifiers are part of a stroke, so a binding for "x" does not answer to "shift-x".
  EXPECT_EQ(matched(map, {key("shift-x")}, {"Area"}), "none");
}

TEST(Keymap, SequencesMatchStrokeByStroke) {
  Keymap map;
  map.add({binding("cmd-k cmd-t", Alpha{}, "Editor"), binding("cmd-k", Beta{}, "")});
  // Here "cmd-k" is both a complete binding for Beta and the start of a longer one in a deeper
  // context. The map waits for the next stroke and does not run Beta at once.
  EXPECT_EQ(matched(map, {key("cmd-k")}, {"Editor"}), "pending");
  EXPECT_EQ(matched(map, {key("cmd-k"), key("cmd-t")}, {"Editor"}), "test::Alpha");
  // A sequence that breaks off matches nothing as a whole: the map does not fall back to the
  // binding for its first stroke.
  EXPECT_EQ(matched(map, {key("cmd-k"), key("cmd-x")}, {"Editor"}), "none");
  // Outside the context the shorter context-free binding is complete at once.
  EXPECT_EQ(matched(map, {key("cmd-k")}, {}), "test::Beta");
}

TEST(Keymap, BadContextIsRefused) {
  // The context is checked when the binding is made, so a bad one never gets into a map.
  auto made = KeyBinding::make("a", Alpha{}, "Sound Area");
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().message, "bad key context Sound Area");
}

TEST(Keymap, DisplayBindingPrefersCommand) {
  Keymap map;
  // Alpha has two bindings, of which the one with the command key is to be shown. Beta has only a
  // plain key and falls back to it. The two Picks differ in nothing but their number.
  map.add({binding("=", Alpha{}, "Area"), binding("cmd-=", Alpha{}, "Editor"), binding("-", Beta{}, "Area"),
           binding("alt-1", Pick(1), ""), binding("alt-2", Pick(2), "")});
  EXPECT_EQ(map.display_binding(Alpha{})->keystrokes().front().text(), "cmd-=");
  EXPECT_EQ(map.display_binding(Beta{})->keystrokes().front().text(), "-");
  EXPECT_EQ(map.bindings_for(Alpha{}).size(), 2u);
  EXPECT_EQ(map.display_binding(Pick(2))->keystrokes().front().text(), "alt-2");
  // An unbound payload gives null, even though the map has bindings for the same action type.
  EXPECT_EQ(map.display_binding(Pick(3)), nullptr);
}

TEST(Keymap, ABatchRefreshesEachWindowOnce) {
  test::Harness h;
  int renders = 0;
  h.render([&](ViewContext&) {
    ++renders;
    return div().into_any_element();
  });
  const int before = renders;
  // All three bindings go in with one call, and the window is drawn once for them, not three
  // times.
  add_key_bindings(h.app(), {binding("a", Alpha{}, ""), binding("b", Beta{}, ""), binding("c", Alpha{}, "")});
  h.run_until_idle();
  EXPECT_EQ(renders, before + 1);
  EXPECT_EQ(keymap(h.app()).bindings().size(), 3u);
}

TEST(Actions, EqualityCloneAndIdentity) {
  EXPECT_TRUE(Alpha{}.partial_eq(Alpha{}));
  EXPECT_FALSE(Alpha{}.partial_eq(Beta{}));
  EXPECT_TRUE(Pick(3).partial_eq(Pick(3)));
  EXPECT_FALSE(Pick(3).partial_eq(Pick(4)));
  EXPECT_FALSE(Pick(3).partial_eq(Alpha{}));
  // The copy is held through the base type, so comparing it shows that both type and payload
  // survived. as() gives back the concrete type, or null if another one is asked for.
  const std::unique_ptr<Action> copy = Pick(7).boxed_clone();
  EXPECT_TRUE(copy->partial_eq(Pick(7)));
  EXPECT_EQ(copy->as<Pick>()->payload(), 7);
  EXPECT_EQ(copy->as<Alpha>(), nullptr);
  EXPECT_NE(Alpha{}.type_id(), Beta{}.type_id());
}

TEST(Actions, RegistryFindsByNameAndTypeAndRefusesTwins) {
  ActionRegistry registry;
  ASSERT_TRUE(registry.add(Alpha::registration()));
  ASSERT_TRUE(registry.add(Pick::registration()));
  // A name that is already taken is refused with an error, and the registry keeps the entries it
  // had, so the size stays at 2.
  auto twin = registry.add(Alpha::registration());
  ASSERT_FALSE(twin);
  EXPECT_EQ(twin.error().message, "action test::Alpha is already registered");
  EXPECT_EQ(registry.registrations().size(), 2u);
  EXPECT_EQ(registry.find_type(type_key<Pick>())->name, "test::Pick");
  // Alpha carries no data, so it is built whatever JSON comes with the name.
  auto built = registry.build("test::Alpha", base::json::Value::parse(R"({"any": [1, 2]})"));
  ASSERT_TRUE(built);
  EXPECT_TRUE((*built)->partial_eq(Alpha{}));
  // A known name that cannot be built from JSON and an unknown name give different errors, so a
  // caller can tell the two apart.
  EXPECT_EQ(registry.build("test::Pick", nullptr).error().message, "test::Pick cannot be built from JSON");
  EXPECT_EQ(registry.build("test::Gamma", nullptr).error().message, "unknown action test::Gamma");
}

TEST(Actions, InventoryHoldsTheRootActions) {
  auto registry = ActionRegistry::from_inventory();
  // Stops the test on failure, since the registry is dereferenced in the checks that follow.
  ASSERT_TRUE(registry) << registry.error().message;
  EXPECT_NE(registry->find("root::Tab"), nullptr);
  EXPECT_NE(registry->find("root::TabPrev"), nullptr);
}

}  // namespace
}  // namespace ui
