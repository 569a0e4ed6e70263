#pragma once
// Folders and files of the user's own data (settings, the password store, the programs the
// settings name) that no other user may change: what another user owns or may write is
// refused, never trusted.

// Checks that path (a folder or file) belongs to the user running the program and that no
// other user (group or others) may write it. An own folder open to others is made
// owner-only (0700) when tighten is set. What does not hold is refused with an error line
// in words naming path and why. → 0; VELK_ERROR_NOT_FOUND when path does not exist;
// VELK_ERROR_INVALID when refused; VELK_ERROR_IO when it cannot be checked or tightened.
int VELK_PrivatePath_Check(const char *path, int tighten);

// Why the open file fd, which holds a secret (a PIN file, a private key), may not be used:
// it is no regular file, belongs to another user, or others (group or world) may access it.
// → the reason in words, nullptr when it may be used.
const char *VELK_PrivatePath_SecretFileProblem(int fd);

// For tests without a second user to play (not running as root): a path for which isForeign
// returns non-zero counts as another user's in VELK_PrivatePath_Check. NULL removes it.
void VELK_PrivatePath_SetForeignHook(int (*isForeign)(const char *path));
