#pragma once
// Translation of the GUI's texts (text domain "brindor").
#include <velkano/i18n.h>

inline const char *FF_Tr(const char *text) { return VELK_I18N_Translate("brindor", text); }
