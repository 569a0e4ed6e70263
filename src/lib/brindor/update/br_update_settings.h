#pragma once
// Where updates come from: the update server's base URL and the signer's RSA public key,
// settings of the engine's settings store (group "update", id "server": "url",
// "keyModulus" and "keyExponent" in hex) whose defaults are fixed when the program is
// built. No key is built in unless the build gives one.
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_CRYPT_KEY VELK_CRYPT_KEY;

// Appends the configured server URL to buf → 0 or negative (also when the settings exist
// but cannot be read: the built-in server never stands in for them).
int BR_Update_GetConfiguredServer(VELK_BUFFER *buf);
// 1 when a signer key is configured (usable or not), else 0: without one no update can be
// checked.
int BR_Update_HasConfiguredKey(void);
// The configured signer key as a public key (the caller frees it); NULL when none is set,
// the settings cannot be read, it is no usable key, or a weak one: a modulus below 4096 bits or an exponent of 0 or 1
// (the reason is logged).
VELK_CRYPT_KEY *BR_Update_CreateConfiguredKey(void);
