#pragma once
// Translation of the GUI's texts (text domain "brindor"); the GUI's log domain comes with it.
#include <velkano/i18n.h>

#include <app/ff_logdomain.h>

inline const char *FF_Tr(const char *text) { return VELK_I18N_Translate("brindor", text); }

// Marks a text for the catalogue without translating it here: labels kept in tables or
// handed to helpers that translate them when they show them.
#define FF_N_(text) text
