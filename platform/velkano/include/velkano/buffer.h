#pragma once
// Growable byte buffer, NUL-terminated after its used bytes, with a current position.
// Appends write at the end and move the position to the end; inserts write at the
// position and leave it where it was.
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;

// bytes/size/used describe initial content (bytes may be NULL: size is then only a
// capacity hint). With takeOwnership the buffer frees bytes with free(); otherwise it copies.
VELK_BUFFER *VELK_Buffer_new(char *bytes, uint32_t size, uint32_t used, int takeOwnership);
void VELK_Buffer_free(VELK_BUFFER *buf);

const char *VELK_Buffer_GetStart(const VELK_BUFFER *buf);
uint32_t VELK_Buffer_GetUsedBytes(const VELK_BUFFER *buf);
uint32_t VELK_Buffer_GetPos(const VELK_BUFFER *buf);
// VELK_ERROR_INVALID when pos lies beyond the used bytes.
int VELK_Buffer_SetPos(VELK_BUFFER *buf, uint32_t pos);

int VELK_Buffer_AppendString(VELK_BUFFER *buf, const char *text);
int VELK_Buffer_AppendBytes(VELK_BUFFER *buf, const char *bytes, uint32_t len);
int VELK_Buffer_AppendByte(VELK_BUFFER *buf, char c);
int VELK_Buffer_AppendArgs(VELK_BUFFER *buf, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
// Appends count copies of byte.
int VELK_Buffer_FillWithBytes(VELK_BUFFER *buf, unsigned char byte, uint32_t count);

int VELK_Buffer_InsertString(VELK_BUFFER *buf, const char *text);
int VELK_Buffer_InsertByte(VELK_BUFFER *buf, char c);

// Empties the buffer; position 0.
void VELK_Buffer_Reset(VELK_BUFFER *buf);
// Keeps the bytes pos … pos+len-1; VELK_ERROR_INVALID when they are not all held. The position is
// moved along with the kept bytes and clamped to the new end.
int VELK_Buffer_Crop(VELK_BUFFER *buf, uint32_t pos, uint32_t len);
