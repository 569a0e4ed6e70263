#pragma once
// The saved documents of business jobs: one folder per job type below the user data
// folder ("<user data>/documents/saved/<type>"), a job's file named by the last component
// of its document name.
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the path of a job's document: the folder of the job type, "/", and the part of
// docName after its last "/" → 0; VELK_ERROR_NOT_FOUND for a NULL or empty docName,
// VELK_ERROR_BAD_DATA when that part names no file ("", "." or ".."), VELK_ERROR_NOT_OPEN
// while the engine has no user data folder. Nothing is appended on failure.
int fmJobDocumentPath(int jobType, const char *docName, VELK_BUFFER *path);
