#pragma once
// The saved documents of business jobs: one folder per job type below the user data
// folder ("<user data>/documents/saved/<type>"), a job's file named by the last component
// of its document name.
#include <string>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct BE_JOB BE_JOB;

// Appends the path of a job's document: the folder of the job type, "/", and the part of
// docName after its last "/" → 0; VELK_ERROR_NOT_FOUND for a NULL or empty docName,
// VELK_ERROR_BAD_DATA when that part names no file ("", "." or ".."), VELK_ERROR_NOT_OPEN
// while the engine has no user data folder. Nothing is appended on failure.
int fmJobDocumentPath(int jobType, const char *docName, VELK_BUFFER *path);
// The document name "Create PDF" gives a job: "<type>-<id>.pdf" ("invoice-12.pdf"). A job
// marked printed or sent keeps the document the recipient has: its new one is the first of
// "<type>-<id>-2.pdf", "-3" ... whose file does not exist yet.
std::string fmJobDocumentName(const BE_JOB *job);
