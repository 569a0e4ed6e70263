#pragma once
// The names a user may give for the file importers and their profiles, so that a program
// can refuse a name the layer does not know before it reads anything.
#include <velkano/stringlist.h>

typedef struct ZV_BANKING ZV_BANKING;

#ifdef __cplusplus
extern "C" {
#endif

// The importers of statement files ("csv", "swift", "camt") → a new list, the caller's.
VELK_STRINGLIST *ZV_Banking_GetImporterNames(void);

// The profiles the importer (case ignored) offers (the user's and the shipped ones) for import (forImport
// non-zero) or export → a new list, the caller's; empty for an importer the layer does not
// have.
VELK_STRINGLIST *ZV_Banking_GetProfileNames(const ZV_BANKING *banking, const char *importer, int forImport);

#ifdef __cplusplus
}
#endif
