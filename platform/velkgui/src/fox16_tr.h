#pragma once
// Translation of the texts the FOX dialogs of the utility library's GUI show themselves
// (button labels, prompts, titles), in the utility library's text domain.
#include <velkano/i18n.h>
#include <velkano/logger.h>

inline const char *fox16Tr(const char *text) { return VELK_I18N_Translate(VELK_LOGDOMAIN, text); }
