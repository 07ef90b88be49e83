#pragma once

// The logo source: the SVG document the brand logo draws, one for the whole process. The app host
// stores the app descriptor's icon there at launch; until then the built-in logo stands in.

#include <string>
#include <string_view>

namespace ui::logo {

// Stores the document; only the first call of the process counts, a later one changes nothing
// and answers false.
bool set_logo_source(std::string svg);

// The stored document, or the built-in logo while none was stored.
std::string_view logo_source();

// The built-in logo: a 1040 × 1040 document holding one 1040 × 1040 RGBA PNG picture, made from the
// application's icon drawing (widgets/resources/logo/).
std::string_view builtin_logo();

}  // namespace ui::logo
