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
