#pragma once
// Translation through message catalogues.

typedef struct VELK_STRINGLIST VELK_STRINGLIST;

// Binds a text domain to a catalogue folder; a relative folder is taken relative to the
// installation prefix.
int VELK_I18N_BindTextDomain_Dir(const char *domain, const char *folder);
int VELK_I18N_BindTextDomain_Codeset(const char *domain, const char *codeset);
// Translation of key in domain; never NULL for a non-NULL key. An untranslated key loses
// everything up to and including its first "|" ("Table|Name" → "Name").
const char *VELK_I18N_Translate(const char *domain, const char *key);
// New list of the current locale names, most specific first ("de_DE.UTF-8", "de_DE", "de"),
// or NULL when no locale is set. The caller frees it.
VELK_STRINGLIST *VELK_I18N_GetCurrentLocaleList(void);
