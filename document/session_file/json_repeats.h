#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/json/error.h"
#include "base/json/value.h"

namespace sound_app::document {

// The keys that may not repeat in one object, given the keys that lead from
// the root to that object (empty for the root's own members). Asked only for
// objects reached through objects alone.
using RepeatRule = std::function<std::span<const std::string_view>(std::span<const std::string> path)>;

// Parses exactly one JSON value as the strict JSON kit does (depth, trailing
// text, UTF-8), except that a key given twice in an object keeps its first place
// and takes the later value, unless `rule` names it for that object: then the
// text is refused with "duplicate field `{}`".
[[nodiscard]] base::json::Result<base::json::Value> parse_allowing_repeats(std::string_view text,
                                                                           const RepeatRule& rule);

// A rule that lets every key repeat.
std::span<const std::string_view> no_unrepeatable_keys(std::span<const std::string> path);

}  // namespace sound_app::document
