#pragma once

// Element identifiers: a name ("effect-apply"), an integer (7), or a name with an integer
// ("row", 3). Their text forms are "effect-apply", "7" and "row-3".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class ElementId {
 public:
  ElementId(std::string name) : name_(std::move(name)) {}
  ElementId(std::string_view name) : name_(name) {}
  ElementId(const char* name) : name_(name) {}
  ElementId(std::int64_t number) : number_(number) {}
  ElementId(int number) : number_(number) {}
  ElementId(std::string name, std::int64_t number) : name_(std::move(name)), number_(number) {}

  const std::string& name() const { return name_; }
  std::optional<std::int64_t> number() const { return number_; }
  std::string text() const;
  // Appends the text form to `out`.
  void append_text(std::string& out) const;
  friend bool operator==(const ElementId&, const ElementId&) = default;

 private:
  std::string name_;
  std::optional<std::int64_t> number_;
};

}  // namespace ui
