#pragma once
// Small tests and clean-ups of typed text shared by the GUI layers.
#include <fx.h>

// Whether s holds a text (neither null nor empty).
inline bool ffHasText(const char *s) { return s != nullptr && *s != '\0'; }

// The text of a field without leading, trailing and doubled white space.
inline FXString ffSimplified(const FXTextField *field) { return FXString(field->getText()).simplify(); }
