#pragma once
// Synchronous streams on files and on standard output.
#include <cstdint>

typedef struct VELK_SYNCIO VELK_SYNCIO;

// Creation modes of VELK_SyncIo_File_new.
#define VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING 0  // the file must exist
#define VELK_SYNCIO_FILE_CREATIONMODE_CREATENEW 1     // a new file; an existing file or link fails
#define VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS 2  // create, or truncate an existing file

// Flags of VELK_SyncIo_AddFlags. Without access flags a stream reads in mode 0 and writes
// in modes 1 and 2. The permission flags give the mode of a created file (umask applied);
// without any a created file is owner-only (0600).
#define VELK_SYNCIO_FILE_FLAGS_READ 0x0001
#define VELK_SYNCIO_FILE_FLAGS_WRITE 0x0002
#define VELK_SYNCIO_FILE_FLAGS_UREAD 0x0100
#define VELK_SYNCIO_FILE_FLAGS_UWRITE 0x0200
#define VELK_SYNCIO_FILE_FLAGS_GREAD 0x1000
#define VELK_SYNCIO_FILE_FLAGS_GWRITE 0x2000

// A stream on path, not yet open; NULL for a bad path or mode.
VELK_SYNCIO *VELK_SyncIo_File_new(const char *path, int creationMode);
// A stream on standard output. Disconnecting or freeing it leaves standard output open.
VELK_SYNCIO *VELK_SyncIo_File_fromStdout(void);
void VELK_SyncIo_AddFlags(VELK_SYNCIO *io, uint32_t flags);

// Opens the stream → 0, VELK_ERROR_FOUND when it is open already or a new file's name exists,
// VELK_ERROR_NOT_FOUND when a file to open is missing, another negative code when it cannot be opened or
// created.
int VELK_SyncIo_Connect(VELK_SYNCIO *io);
// Closes the stream → 0, VELK_ERROR_NOT_OPEN when it is not open, VELK_ERROR_IO when closing failed.
int VELK_SyncIo_Disconnect(VELK_SYNCIO *io);

// Writes all of text / of the len bytes before returning → 0 or negative.
int VELK_SyncIo_WriteString(VELK_SYNCIO *io, const char *text);
int VELK_SyncIo_WriteForced(VELK_SYNCIO *io, const uint8_t *bytes, uint32_t len);
// Reads up to size bytes → the number read, 0 at the end of the file, or negative.
int VELK_SyncIo_Read(VELK_SYNCIO *io, uint8_t *buf, uint32_t size);
// Writes are not held back; for standard output this flushes what stdio holds → 0 or
// negative.
int VELK_SyncIo_Flush(VELK_SYNCIO *io);

// Closes an open file stream and releases the object; NULL
// is ignored.
void VELK_SyncIo_free(VELK_SYNCIO *io);
