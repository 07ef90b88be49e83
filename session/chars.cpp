#include "session/chars.h"

#include "base/utf8_chars.h"

namespace sound_app::session {
bool has_more_chars_than(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return false;  // never more characters than bytes
  return base::first_chars(text, limit).size() < text.size();
}

}  // namespace sound_app::session
