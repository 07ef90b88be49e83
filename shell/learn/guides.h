#pragma once

// The built-in guides: short explanations of one task each, listed and shown by the learn panel,
// each with a "Show me" that opens a practice file and points at the part of the window it
// talks about.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace shell::learn {

struct Paragraph {
  std::string text;
};
struct Steps {
  std::vector<std::string> texts;
};
struct Note {
  std::string text;
};
struct Heading {
  std::string text;
};
// The texts use the guide markup: [Label], {app} and {key:binding}.
using GuideBlock = std::variant<Paragraph, Steps, Note, Heading>;

// What "Show me" prepares in the editor before its card appears.
enum class ShowMePrepare : std::uint8_t { Nothing, FixesTab, MarkersTab, EffectsBrowser };

// The values "Show me" is bound to: the sample it opens (none for a new empty file) and the
// one-step tour card it then shows at `anchor`.
struct ShowMe {
  ShowMePrepare prepare = ShowMePrepare::Nothing;
  std::string anchor;
  std::string card_title;
  std::string card_body;
  std::optional<std::string> sample;
};

struct Guide {
  std::string id;  // also the key of the read marks
  std::string title;
  std::string summary;
  std::string keywords;  // English words in every language, single spaces between them
  std::optional<std::string> group;  // none for the first, untitled group
  std::span<const std::uint8_t> picture;  // an encoded picture; empty when there is none
  std::vector<GuideBlock> blocks;
  std::optional<ShowMe> show_me;
};

// Every text of the guide's blocks in reading order: each paragraph, note and heading, each item
// of a steps list.
std::vector<std::string_view> guide_texts(const Guide& guide);

// The thirteen guides in list order, their texts in the current language; built anew each call.
std::vector<Guide> built_in_guides();

}  // namespace shell::learn
