// Compiled (not run) by the IconId.CompilesOnlyKnownNames tests.

#include "widgets/icons.h"

#ifdef ICON_CASE_known
constexpr ui::IconId kIcon = "circle-alert";
#else
constexpr ui::IconId kIcon = "circle-alarm";
#endif
