#include "ui/text_layout.h"

#include <algorithm>
#include <cctype>

#include "ui/text_layout_cache.h"

namespace ui {
namespace {

struct Span {
  std::size_t begin;
  std::size_t end;
  FontSpec font;
  Hsla color;
  std::optional<Hsla> background;
};

std::vector<Span> spans_of(std::string_view text, const std::vector<TextRun>& runs,
                           const TextStyle& style) {
  std::vector<Span> spans;
  const FontSpec base = font_of(style);
  std::size_t at = 0;
  for (const TextRun& run : runs) {
    if (at >= text.size()) break;
    const std::size_t end = std::min(text.size(), at + run.length);
    FontSpec font = base;
    if (run.weight) font.weight = *run.weight;
    spans.push_back({at, end, font, run.color.value_or(style.color), run.background});
    at = end;
  }
  if (at < text.size()) spans.push_back({at, text.size(), base, style.color, std::nullopt});
  return spans;
}

bool is_continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// One line under construction: byte range [begin, end) of the text.
class LineBuilder {
 public:
  LineBuilder(std::string_view text, const std::vector<Span>& spans, TextMeasurer& measurer)
      : text_(text), spans_(spans), measurer_(measurer) {}

  float width(std::size_t begin, std::size_t end) {
    float w = 0;
    for (const Span& s : spans_) {
      const std::size_t b = std::max(begin, s.begin);
      const std::size_t e = std::min(end, s.end);
      if (b < e) w += measurer_.advance(text_.substr(b, e - b), s.font);
    }
    return w;
  }

  TextLine make(std::size_t begin, std::size_t end) {
    TextLine line;
    float x = 0;
    for (const Span& s : spans_) {
      const std::size_t b = std::max(begin, s.begin);
      const std::size_t e = std::min(end, s.end);
      if (b >= e) continue;
      std::string piece(text_.substr(b, e - b));
      const float w = measurer_.advance(piece, s.font);
      line.segments.push_back({std::move(piece), s.font, s.color, s.background, x, w});
      x += w;
    }
    line.width = x;
    return line;
  }

  // Cuts the line of `line_width` so that it and a trailing "…" fit `limit`.
  TextLine cut(std::size_t begin, std::size_t end, float line_width, float limit) {
    const float ellipsis = measurer_.advance(kEllipsis, span_at(end == begin ? begin : end - 1).font);
    std::vector<std::size_t> boundaries;
    boundaries.reserve(end - begin + 1);
    for (std::size_t i = begin; i <= end; ++i) {
      if (i == end || !is_continuation(static_cast<unsigned char>(text_[i]))) boundaries.push_back(i);
    }
    std::size_t stop = boundaries[longest_fitting(begin, boundaries, line_width, ellipsis, limit)];
    while (stop > begin && text_[stop - 1] == ' ') --stop;
    TextLine line = make(begin, stop);
    const Span& tail = span_at(stop == begin ? begin : stop - 1);
    line.segments.push_back({std::string(kEllipsis), tail.font, tail.color, tail.background,
                             line.width, ellipsis});
    line.width += ellipsis;
    return line;
  }

 private:
  // The index of the longest prefix (up to a boundary) that fits with the ellipsis, 0 when
  // none does. Widths grow with the prefix, so a prefix fits up to some length; each width
  // costs a shaping of the prefix, so the search guesses the length from the widths known on
  // either side and measures there, a few times, before it halves.
  std::size_t longest_fitting(std::size_t begin, const std::vector<std::size_t>& boundaries, float line_width,
                              float ellipsis, float limit) {
    std::size_t fits = 0;  // the empty prefix, also taken when nothing fits
    float fits_width = 0;
    std::size_t too_wide = boundaries.size() - 1;  // the whole line
    float too_wide_width = line_width;
    if (line_width + ellipsis <= limit) return too_wide;
    const float room = limit - ellipsis;
    for (int guesses = 0; too_wide - fits > 1; ++guesses) {
      std::size_t at = fits + (too_wide - fits) / 2;
      if (guesses < 3 && too_wide_width > fits_width) {
        const float share = std::clamp((room - fits_width) / (too_wide_width - fits_width), 0.0f, 1.0f);
        at = fits + static_cast<std::size_t>(share * static_cast<float>(too_wide - fits));
      }
      at = std::clamp(at, fits + 1, too_wide - 1);
      const float w = width(begin, boundaries[at]);
      if (w + ellipsis <= limit) {
        fits = at;
        fits_width = w;
      } else {
        too_wide = at;
        too_wide_width = w;
      }
    }
    return fits;
  }

  const Span& span_at(std::size_t byte) const {
    for (const Span& s : spans_) {
      if (byte < s.end) return s;
    }
    return spans_.back();
  }

  std::string_view text_;
  const std::vector<Span>& spans_;
  TextMeasurer& measurer_;
};

}  // namespace

std::string TextLine::text() const {
  std::string out;
  for (const TextSegment& s : segments) out += s.text;
  return out;
}

FontSpec font_of(const TextStyle& style) {
  return {style.family, style.size, style.weight, style.italic};
}

namespace {

// Where the word at `at` ends: at a space, or after a hyphen between two letters (any character
// beyond ASCII counts as one), so that "Mehrspur-Session" may wrap after its hyphen while
// "-14 LUFS" and "120-180" stay whole.
std::size_t end_of_word(std::string_view text, std::size_t at, std::size_t end) {
  const auto is_letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80) != 0; };
  for (std::size_t i = at; i < end; ++i) {
    if (text[i] == ' ') return i;
    if (text[i] == '-' && i > at && i + 1 < end && is_letter(text[i - 1]) && is_letter(text[i + 1])) return i + 1;
  }
  return end;
}

// Calls line(begin, end) for each line of the text, end without trailing spaces; gives
// whether a line was broken to fit the wrap width.
template <typename Line>
bool for_each_line(std::string_view text, const TextStyle& style, std::optional<float> wrap_width,
                   LineBuilder& builder, Line&& line) {
  const bool wraps = style.white_space == WhiteSpace::Normal && wrap_width.has_value();
  bool broke = false;
  auto emit = [&](std::size_t begin, std::size_t end) {
    while (end > begin && text[end - 1] == ' ') --end;
    line(begin, end);
  };
  std::size_t paragraph = 0;
  while (paragraph <= text.size()) {
    std::size_t paragraph_end = text.find('\n', paragraph);
    if (paragraph_end == std::string_view::npos) paragraph_end = text.size();
    if (!wraps) {
      emit(paragraph, paragraph_end);
    } else {
      std::size_t line_start = paragraph;
      std::size_t line_end = paragraph;  // end of the last word that fits, with its spaces
      float line_width = 0;              // of [line_start, line_end), summed word by word
      std::size_t at = paragraph;
      while (at < paragraph_end) {
        const std::size_t word_end = end_of_word(text, at, paragraph_end);
        std::size_t space_end = word_end;
        while (space_end < paragraph_end && text[space_end] == ' ') ++space_end;
        const float word = builder.width(at, word_end);
        if (line_end > line_start && line_width + word > *wrap_width + 0.01f) {
          emit(line_start, line_end);
          broke = true;
          line_start = at;
          line_width = 0;
        }
        line_width += word + builder.width(word_end, space_end);
        line_end = space_end;
        at = space_end;
      }
      emit(line_start, std::max(line_end, line_start));
    }
    paragraph = paragraph_end + 1;
  }
  return broke;
}

TextBlock lay_out(std::string_view text, const std::vector<TextRun>& runs, const TextStyle& style,
                  std::optional<float> wrap_width, std::optional<float> box_width, TextMeasurer& measurer) {
  TextBlock block;
  if (text.empty()) return block;
  const std::vector<Span> spans = spans_of(text, runs, style);
  LineBuilder builder(text, spans, measurer);
  const bool ellipsis = style.overflow == TextOverflow::Ellipsis && box_width.has_value();
  for_each_line(text, style, wrap_width, builder, [&](std::size_t begin, std::size_t end) {
    TextLine line = builder.make(begin, end);
    if (ellipsis && line.width > *box_width + 0.5f) line = builder.cut(begin, end, line.width, *box_width);
    block.width = std::max(block.width, line.width);
    block.lines.push_back(std::move(line));
  });
  block.height = style.resolved_line_height() * static_cast<float>(block.lines.size());
  return block;
}

}  // namespace

TextBlock layout_text(std::string_view text, const std::vector<TextRun>& runs,
                      const TextStyle& style, std::optional<float> wrap_width,
                      std::optional<float> box_width, TextMeasurer& measurer) {
  TextLayoutCache* cache = measurer.layout_cache();
  if (!cache) return lay_out(text, runs, style, wrap_width, box_width, measurer);
  const TextLayoutKey key{text, runs, style, wrap_width, box_width};
  if (const TextBlock* kept = cache->find(key)) return *kept;
  TextBlock block = lay_out(text, runs, style, wrap_width, box_width, measurer);
  cache->keep(key, block);
  return block;
}

TextExtent measure_text(std::string_view text, const std::vector<TextRun>& runs, const TextStyle& style,
                        std::optional<float> wrap_width, TextMeasurer& measurer) {
  TextExtent extent;
  if (text.empty()) return extent;
  const bool wraps = style.white_space == WhiteSpace::Normal && wrap_width.has_value();
  if (runs.empty() && text.find('\n') == std::string_view::npos) {
    // One line in one style: a single measurement when it does not wrap or fits.
    std::string_view visible = text;
    while (!visible.empty() && visible.back() == ' ') visible.remove_suffix(1);
    const float width = measurer.advance(visible, font_of(style));
    if (!wraps || width <= *wrap_width + 0.01f) {
      extent.size = {width, style.resolved_line_height()};
      return extent;
    }
  }
  const std::vector<Span> spans = spans_of(text, runs, style);
  LineBuilder builder(text, spans, measurer);
  int lines = 0;
  extent.wrapped = for_each_line(text, style, wrap_width, builder, [&](std::size_t begin, std::size_t end) {
    extent.size.width = std::max(extent.size.width, builder.width(begin, end));
    ++lines;
  });
  extent.size.height = style.resolved_line_height() * static_cast<float>(lines);
  return extent;
}

}  // namespace ui
