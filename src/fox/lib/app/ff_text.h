#pragma once
// Small tests of text shared by the GUI layers (a field's text cleaned up: ffSimplifiedText,
// app/ff_dialog.h).
#include <fx.h>

// Whether s holds a text (neither null nor empty).
inline bool ffHasText(const char *s) { return s != nullptr && *s != '\0'; }
