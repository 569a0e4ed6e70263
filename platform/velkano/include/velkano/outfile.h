#pragma once
// Output files that replace their target only when complete. The data goes to a new
// temporary file (mode 0600) in the target's folder, which VELK_OutFile_Commit renames over
// the target. Until then the old file stays as it was; a file freed without commit, and one
// still open when the process is ended by SIGINT, SIGTERM or SIGHUP, is removed. An existing
// target that is a folder, not a regular file, or write-protected is never replaced.
#include <cstddef>

typedef struct VELK_OUTFILE VELK_OUTFILE;

// Starts the file for path → NULL when the target is refused or the temporary file cannot be
// made (logged).
VELK_OUTFILE *VELK_OutFile_Open(const char *path);
// The descriptor to write to; it stays the file's own.
int VELK_OutFile_GetFd(const VELK_OUTFILE *file);
// The temporary file's path until commit, for writers that open the file by name (it stays
// the file's own); NULL after commit or failure.
const char *VELK_OutFile_GetTempPath(const VELK_OUTFILE *file);
// Gives the file the permission bits mode (0644 for a file every user reads) in place of
// 0600 → 0 or VELK_ERROR_IO.
int VELK_OutFile_SetMode(VELK_OUTFILE *file, unsigned mode);
// Writes all len bytes → 0, or VELK_ERROR_IO (logged); a failed write makes the commit fail too.
int VELK_OutFile_Write(VELK_OUTFILE *file, const void *bytes, size_t len);
// Flushes to disk and renames the file into place → 0, or VELK_ERROR_IO when any write, the flush or
// the rename failed (the temporary file is removed, the target untouched).
int VELK_OutFile_Commit(VELK_OUTFILE *file);
// Removes the temporary file unless committed and releases the object; NULL is ignored.
void VELK_OutFile_free(VELK_OUTFILE *file);

// Writes len bytes as the whole new content of path, through a VELK_OUTFILE → 0 or VELK_ERROR_IO.
int VELK_OutFile_WriteWhole(const char *path, const void *bytes, size_t len);
