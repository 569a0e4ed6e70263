#pragma once
// Signed archives: a folder tree packed into one file and signed by one or more named
// signers (format in FORMATS.md). Readers stream the file, so an archive of any size needs
// constant memory. Entry names are relative paths that stay inside the folder they are
// unpacked into; the format holds no links.
#include <cstddef>
#include <cstdint>

typedef struct VELK_CRYPT_KEY VELK_CRYPT_KEY;
typedef struct VELK_SAR_WRITER VELK_SAR_WRITER;

// Flags of a file entry.
#define VELK_SAR_FILE_FLAGS_EXECUTABLE 0x01u

// Whether len bytes found at offset of a stream can be part of an archive as far as its
// fixed header goes: → 0 when the bytes that fall into the header agree with it (bytes past
// it are not looked at), VELK_ERROR_BAD_DATA when they do not. Lets a reader refuse a stream
// that is no archive at its first bytes, before it stores the rest.
int VELK_Sar_CheckHeaderPart(const uint8_t *bytes, size_t len, uint64_t offset);
// The archive is well-formed (entries, names, no duplicates, signature block, nothing
// after it) and every file's stored hash matches its data → 0, VELK_ERROR_BAD_DATA when it is not,
// VELK_ERROR_IO when it cannot be read.
int VELK_Sar_CheckArchive(const char *path);
// A signature of signerName over the archive's contents verifies with publicKey → 0;
// VELK_ERROR_INVALID without a key, VELK_ERROR_NOT_FOUND when the signer has no signature in it,
// VELK_ERROR_BAD_DATA for a bad archive or a signature that does not verify, VELK_ERROR_IO when it
// cannot be read.
int VELK_Sar_VerifyArchive(const char *path, const char *signerName, const VELK_CRYPT_KEY *publicKey);
// Writes the archive's folders and files below folder (created when missing; files are
// created new, mode 0600, 0700 when executable) → 0 or negative: a bad archive (VELK_ERROR_BAD_DATA)
// fails, and so does an entry whose file exists already (VELK_ERROR_FOUND).
int VELK_Sar_UnpackArchive(const char *path, const char *folder);

// A writer of a new archive at path (an existing file is replaced); NULL when it cannot be
// created. Entries are added in order. Names are written as given: the readers are the
// ones that refuse a name leaving the folder.
VELK_SAR_WRITER *VELK_SarWriter_new(const char *path);
int VELK_SarWriter_AddFolder(VELK_SAR_WRITER *w, const char *name);
// Adds the contents of the file sourcePath under name → 0 or negative.
int VELK_SarWriter_AddFile(VELK_SAR_WRITER *w, const char *name, const char *sourcePath,
                           uint32_t flags);
// Ends the contents and signs them as signerName with the RSA private key in the PEM file
// privateKeyPemPath; the archive is complete when this returns 0.
int VELK_SarWriter_Finish(VELK_SAR_WRITER *w, const char *signerName, const char *privateKeyPemPath);
// Frees the writer; an archive not finished is removed. NULL is ignored.
void VELK_SarWriter_free(VELK_SAR_WRITER *w);
