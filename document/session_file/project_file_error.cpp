/*
 * Gives container errors their readable text. display visits the stored alternative and formats
 * its fields, while entry_read_error builds a Damaged error that names the entry.
 */
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

namespace {
// Merges several lambdas into one visitor. With no catch-all lambda, an alternative added to the
// variant stops the build until it gets a text.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
}  // namespace

std::string ProjectFileError::display() const {
  return std::visit(Overloaded{
                        [](const base::IoError& error) { return error.message(); },
                        [](const NotAContainer&) { return std::string("not a project file"); },
                        [](const WrongFormat& error) {
                          return fmt::format("a project file of {}, not {}", error.found, error.expected);
                        },
                        [](const TooNew& error) { return fmt::format("needs a newer version (format {})", error.needs); },
                        [](const Damaged& error) { return fmt::format("damaged: {}", error.text); },
                        [](const Limit& error) { return fmt::format("over a limit: {}", error.text); },
                        [](const Migration& error) {
                          return fmt::format("could not upgrade from format {}: {}", error.from, error.message);
                        },
                    },
                    value_);
}

// "parts/a.json" with "short read" is displayed as "damaged: parts/a.json: short read".
ProjectFileError entry_read_error(std::string_view name, std::string_view text) {
  return container_error(fmt::format("{}: {}", name, text));
}

}  // namespace sound_app::document
