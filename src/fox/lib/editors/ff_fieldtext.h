#pragma once
// A record's text shown in a one-line field, shared by the field editors and the dialogs.
#include <fx.h>

// Shows text in the field only when it has one (no notification); NULL or empty leaves the
// field's text as it was.
inline void ffShowFieldText(FXTextField *field, const char *text) {
  if (text && *text) field->setText(text);
}
