/*
 * Checks that an action type's registration carries its name, its type id and the documentation
 * string it declares, if it declares one. Four action types, two built on UnitAction and two on
 * PayloadAction, cover both bases with and without kDocumentation, and one table compares their
 * registrations with the expected values.
 */
#include "ui/actions/action.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct Plain final : UnitAction<Plain> {
  static constexpr std::string_view kName = "test::Plain";
};
struct Explained final : UnitAction<Explained> {
  static constexpr std::string_view kName = "test::Explained";
  static constexpr std::string_view kDocumentation = "Explains itself.";
};
struct Chosen final : PayloadAction<Chosen, int> {
  static constexpr std::string_view kName = "test::Chosen";
  static constexpr std::string_view kDocumentation = "Carries a choice.";
  using PayloadAction::PayloadAction;
};
struct Unexplained final : PayloadAction<Unexplained, int> {
  static constexpr std::string_view kName = "test::Unexplained";
  using PayloadAction::PayloadAction;
};

TEST(ActionRegistration, CarriesTheDocumentationATypeDeclares) {
  struct Case {
    ActionRegistration registration;
    std::string_view name;
    std::optional<std::string_view> documentation;
  };
  // std::nullopt is expected for a type without kDocumentation, so a missing text is told apart
  // from an empty one.
  const std::vector<Case> cases = {
      {Plain::registration(), "test::Plain", std::nullopt},
      {Explained::registration(), "test::Explained", "Explains itself."},
      {Chosen::registration(), "test::Chosen", "Carries a choice."},
      {Unexplained::registration(), "test::Unexplained", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.registration.name, c.name);
    EXPECT_EQ(c.registration.documentation, c.documentation) << c.name;
    EXPECT_FALSE(c.registration.json_schema()) << c.name;
  }
  // Indexes 1 and 2 are Explained and Chosen, so the order of the table matters here.
  EXPECT_EQ(cases[1].registration.type_id, type_key<Explained>());
  EXPECT_EQ(cases[2].registration.type_id, type_key<Chosen>());
}

}  // namespace
}  // namespace ui
