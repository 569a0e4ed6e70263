#pragma once
// Message digests (RIPEMD-160, SHA-256).
#include <cstdint>

typedef struct VELK_MDIGEST VELK_MDIGEST;

VELK_MDIGEST *VELK_MDigest_Rmd160_new(void);
VELK_MDIGEST *VELK_MDigest_Sha256_new(void);
void VELK_MDigest_free(VELK_MDIGEST *md);

// Begin starts a new digest; Update adds bytes; End finishes it. → 0 or negative.
int VELK_MDigest_Begin(VELK_MDIGEST *md);
int VELK_MDigest_Update(VELK_MDIGEST *md, const uint8_t *bytes, uint32_t len);
int VELK_MDigest_End(VELK_MDIGEST *md);
// Digest bytes (owned by md, valid after End) and their number (20 / 32).
const uint8_t *VELK_MDigest_GetDigestPtr(const VELK_MDIGEST *md);
unsigned int VELK_MDigest_GetDigestSize(const VELK_MDIGEST *md);

// Digest lists of folder trees: a text file with one line per file, the digest in lower-case
// hex, two blanks and the file's path relative to the folder ("/" between elements), in
// byte order of the paths (format in FORMATS.md).
//
// Checks every file below folder against the list listFile (a name inside folder) → 0 when
// each file but the list itself is listed once with a matching digest and each listed file
// exists; VELK_ERROR_BAD_DATA otherwise (a link or other non-file below folder fails too), VELK_ERROR_IO
// when something cannot be read. flags must be 0. Mismatches are logged to the progress display
// progressId (0: the innermost open one).
int VELK_MDigest_CheckFileTree(VELK_MDIGEST *md, const char *folder, const char *listFile, uint32_t flags,
                               uint32_t progressId);
// Writes the list of every file below folder (except listFile itself) into folder/listFile,
// replacing one that is there → 0 or negative.
int VELK_MDigest_WriteFileTreeList(VELK_MDIGEST *md, const char *folder, const char *listFile);
