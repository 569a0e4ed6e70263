#pragma once
// Password store: secrets (PINs) kept per token in one file, each entry encrypted with
// AES-256-GCM under a key derived (scrypt) from a master password. The master password is
// asked through the installed GUI the first time the store is opened in a run (and twice,
// to compare, when the file is made; then it has at least 8 characters); a wrong one is
// said and asked again, three times at most, then refused as an error, never answered with
// garbage. The file is written owner-only (0600) and replaced atomically; nothing is
// kept or logged in the clear, and buffers holding secrets are wiped after use.
#include <cstdint>

typedef struct VELK_PASSWORD_STORE VELK_PASSWORD_STORE;

// Token under which the master password is asked (never cached by the GUI).
#define VELK_PASSWORD_STORE_TOKEN "PASSWORD_STORE"

// A store on fileName (created on the first save). Nothing is read yet.
VELK_PASSWORD_STORE *VELK_PasswordStore_new(const char *fileName);
// Frees the store and wipes the key it holds. NULL ignored.
void VELK_PasswordStore_free(VELK_PASSWORD_STORE *store);

// buffer (maxLen bytes) receives the NUL-terminated secret of token, which must be minLen
// to maxLen-1 bytes long. → 0; VELK_ERROR_NOT_FOUND when the store has no such token (or no file);
// VELK_ERROR_BAD_DATA for a wrong master password or a damaged file; VELK_ERROR_USER_ABORTED when the
// user cancelled.
int VELK_PasswordStore_GetPassword(VELK_PASSWORD_STORE *store, const char *token, char *buffer,
                                   int minLen, int maxLen);
// Stores secret under token (replacing the former one) → 0 or negative as above; VELK_ERROR_IO
// when the file cannot be written.
int VELK_PasswordStore_SetPassword(VELK_PASSWORD_STORE *store, const char *token,
                                   const char *secret);
// Removes token → 0, VELK_ERROR_NOT_FOUND when unknown.
int VELK_PasswordStore_RemovePassword(VELK_PASSWORD_STORE *store, const char *token);
// Stops handing out the secret kept under token, without the master password: for a secret
// the user typed in place of the kept one that could not be kept, so that the kept one is
// never used unasked. GetPassword then answers VELK_ERROR_NOT_FOUND until the next
// SetPassword or RemovePassword of token. → 0 (also without a file) or negative.
int VELK_PasswordStore_SetAside(VELK_PASSWORD_STORE *store, const char *token);
// Forgets the derived key: the master password is asked again on the next use.
void VELK_PasswordStore_Lock(VELK_PASSWORD_STORE *store);
