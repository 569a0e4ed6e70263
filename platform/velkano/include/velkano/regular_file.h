#pragma once
// Files opened by a name that a user or a setting gives: opened only when the name is a
// regular file. A pipe, a device or a folder named in its place is refused at once, instead
// of blocking the program on an open or read that never ends, or being read as data.
#include <cstdio>

// open(2) of path with flags (close-on-exec is added) and mode, refused unless path is a
// regular file → the descriptor, in blocking mode, or -1 with errno set (EINVAL for a name
// that is no regular file, which is also logged).
int VELK_RegularFile_Open(const char *path, int flags, unsigned mode);
// path opened for reading as a stdio stream, refused as above → the stream, or NULL with
// errno set.
FILE *VELK_RegularFile_OpenForReading(const char *path);
