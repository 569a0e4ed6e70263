#pragma once
// Translation of the GUI's user-visible texts in the program's text domain.
#include <fx.h>
#include <velkano/i18n.h>

inline FXString ffTr(const char *key) { return VELK_I18N_Translate("brindor", key); }
