#pragma once
// Which existing files an output file may replace (velkano/outfile.h), asked before any work
// is done. VELK_OutFile_Open refuses the same targets; it also removes the temporary files
// that earlier runs for the same target left behind when they were killed outright.

// Why path must not be written (its folder is missing or cannot be written) or an existing
// file at path must not be replaced (a folder, not a regular file, write-protected), or NULL
// when it may be; "no output file given" for an empty path.
const char *VELK_OutFile_RefusedTarget(const char *path);
