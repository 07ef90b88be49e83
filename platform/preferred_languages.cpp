/*
 * Collects the language tags from one of two sources chosen at compile time, Core Foundation or
 * the environment variables, and keeps their order and spelling without removing duplicates.
 */
#include "platform/preferred_languages.h"

#ifdef __APPLE__
#include <CoreFoundation/CoreFoundation.h>
#else
#include <cstdlib>
#include <string_view>
#endif

namespace platform {

#ifdef __APPLE__

namespace {

std::string utf8_of(CFStringRef text) {
  const CFIndex length = CFStringGetLength(text);
  // The length counts UTF-16 units, so the buffer is sized for the longest UTF-8 form plus a NUL
  // and trimmed afterwards to what was written.
  const CFIndex capacity = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string bytes(static_cast<std::size_t>(capacity), '\0');
  if (!CFStringGetCString(text, bytes.data(), capacity, kCFStringEncodingUTF8)) {
    return {};
  }
  bytes.resize(std::char_traits<char>::length(bytes.c_str()));
  return bytes;
}

}  // namespace

std::vector<std::string> preferred_languages() {
  std::vector<std::string> tags;
  CFArrayRef languages = CFLocaleCopyPreferredLanguages();
  if (languages == nullptr) {
    return tags;
  }
  const CFIndex count = CFArrayGetCount(languages);
  for (CFIndex i = 0; i < count; ++i) {
    const auto tag = static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages, i));
    if (tag != nullptr && CFGetTypeID(tag) == CFStringGetTypeID()) {
      tags.push_back(utf8_of(tag));
    }
  }
  // The array came from a Copy function and is released here once; its strings are only borrowed,
  // so they are converted before this point.
  CFRelease(languages);
  return tags;
}

#else

namespace {

// Unset and empty both come back as an empty view. The view points into the environment itself, so
// callers copy what they keep.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::vector<std::string> preferred_languages() {
  std::vector<std::string> tags;
  std::string_view list = environment("LANGUAGE");
  // "de::en" gives "de", then an empty entry that is skipped, then "en"; without a further colon
  // the list becomes empty and the loop ends.
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty()) {
      tags.emplace_back(entry);
    }
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const std::string_view locale = environment(name); !locale.empty()) {
      tags.emplace_back(locale);
      // LC_ALL outranks LC_MESSAGES, which outranks LANG, so the first non-empty one settles it.
      break;
    }
  }
  return tags;
}

#endif

}  // namespace platform
