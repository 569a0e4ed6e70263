#pragma once
// The installation root of the running program. The release update keeps each release in
// ROOT/program/<release folder> and names the one to start in ROOT/program/current; a program
// started from such a folder has ROOT two folders above its prefix. A copy installed by a
// package manager (prefix /usr, say) or run from a build folder has no such root: the update
// must not write "program/" beside it.
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the installation root of the running program to buf → 0; VELK_ERROR_NOT_FOUND when
// the program's prefix does not lie in a folder named "program" (the caller says so and asks
// for a root), another negative code when the program's own path cannot be read.
int BR_Update_GetInstallationRoot(VELK_BUFFER *buf);
