#pragma once
// Crypto keys: RSA public keys built from their modulus and exponent, against which signed
// archives are verified.
#include <cstdint>

typedef struct VELK_CRYPT_KEY VELK_CRYPT_KEY;

// Flags of VELK_Crypt_KeyRsa_AddFlags.
#define VELK_CRYPT_KEYRSA_FLAGS_ISPUBLIC 0x00000001u

// An RSA key of keySizeBytes (the modulus size) from the big-endian modulus and public
// exponent → new key, NULL when the numbers do not make a key of that size.
VELK_CRYPT_KEY *VELK_Crypt_KeyRsa_fromModExp(uint32_t keySizeBytes, const uint8_t *modulus,
                                             uint32_t modLen, const uint8_t *exponent,
                                             uint32_t expLen);
void VELK_Crypt_KeyRsa_AddFlags(VELK_CRYPT_KEY *key, uint32_t flags);
uint32_t VELK_Crypt_KeyRsa_GetFlags(const VELK_CRYPT_KEY *key);
// NULL is ignored.
void VELK_Crypt_Key_free(VELK_CRYPT_KEY *key);
