#pragma once

// The words that name a local model to the user, in the current language: its title and
// description, the question that offers its download, and download sizes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ml {

// (title, description) of a model id; unknown ids get the picture model runtime's texts.
std::pair<std::string_view, std::string_view> model_description(std::string_view model_id);

std::string_view model_download_question(std::string_view model_id);

// `template_text` with {from} and {to} filled for an id "translate-{from}-{to}", kept for the
// rest of the process; nothing for other ids.
std::optional<std::string_view> translation_model_text(std::string_view model_id, std::string_view template_text);

// The language named by a two-letter code; English for every code not offered.
std::string_view language_name(std::string_view code);

// "{n} MB" below 10^9 bytes (whole megabytes, at least 1), else "{n} GB" with one decimal,
// written with a decimal comma in every language but English.
std::string format_download_size(std::uint64_t bytes);

}  // namespace ml
