#pragma once
// The small field steps the transaction dialogs share: a label of a field row, a record's
// text shown only when it has one, and a field's text read simplified, empty as NULL.
#include <fx.h>

#include <app/ff_dialog.h>
#include <app/ff_tr.h>
#include <editors/ff_fieldtext.h>

inline void ffFieldLabel(FXComposite *p, const char *text) {
  new FXLabel(p, FF_Tr(text), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
}

inline const char *ffTextOrNull(const FXString &s) { return s.empty() ? nullptr : s.text(); }
