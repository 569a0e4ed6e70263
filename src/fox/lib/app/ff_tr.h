#pragma once
// Translation of the GUI's texts (text domain "brindor") and the GUI's log domain.
#include <velkano/i18n.h>

// The domain every log line of the GUI program is written under.
inline constexpr const char *kFF_LogDomain = "brindor";

inline const char *FF_Tr(const char *text) { return VELK_I18N_Translate("brindor", text); }

// Marks a text for the catalogue without translating it here: labels kept in tables or
// handed to helpers that translate them when they show them.
#define FF_N_(text) text
