#pragma once
// Error codes shared by every layer and the engine: 0 is success, failures are negative.

#define VELK_SUCCESS 0
#define VELK_ERROR_GENERIC -1
#define VELK_ERROR_USER_ABORTED -4
#define VELK_ERROR_FOUND -5
#define VELK_ERROR_INVALID -6
#define VELK_ERROR_NOT_OPEN -33
#define VELK_ERROR_TIMEOUT -34
#define VELK_ERROR_NOT_FOUND -51
#define VELK_ERROR_NO_DATA -55
#define VELK_ERROR_NOT_AVAILABLE -67
#define VELK_ERROR_NOT_SUPPORTED -68
// A record changed in the object database since the writer read it: the write was refused.
#define STV_ERROR_CHANGED -70
#define VELK_ERROR_BAD_DATA -101
#define VELK_ERROR_IO -103
#define VELK_ERROR_INTERNAL -104

// Writes the text of an error code into buffer (at most size bytes, NUL-terminated).
int VELK_Error_ToString(int code, char *buffer, int size);
