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

// The id of a part that an element made for a caller keeps inside itself, or keeps state under:
// the caller's id, a dot, the part's ("colour" and "trigger" give "colour.trigger", "file" and
// ("item", 2) give "file.item-2"). The kit names every inner element and keyed state so, so
// that the parts of two elements with different ids never share an id.
ElementId part_id(const ElementId& owner, const ElementId& part);

}  // namespace ui
