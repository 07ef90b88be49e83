#pragma once

// The check before every commit that the new document could be opened again:
// a step that the readers would refuse is never recorded.

#include <cstdint>
#include <optional>
#include <string>

#include "document/document.h"

namespace sound_app::document {

// The reason, in English, why a file of this shape would not open again, or
// none when it would.
std::optional<std::string> file_limit_problem(std::uint32_t sample_rate, std::uint64_t channels,
                                              std::uint64_t frames, std::uint64_t markers);

// None when the body would open again, else the localised refusal to show.
// Details other than a full effect rack are logged.
std::optional<std::string> validate_reopen(const DocumentBody& body);

}  // namespace sound_app::document
