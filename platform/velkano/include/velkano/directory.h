#pragma once
// Folders and paths: well-known folders, making sure a path exists, listings, temporary
// files, the path manager (named lists of folders per library) and the path walker.
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_STRINGLIST VELK_STRINGLIST;

// Flags of VELK_Directory_GetPath.
// Without VELK_PATH_FLAGS_CREATE every folder of the path must already exist.
// Only test, create nothing; with NAMEISFILE the file must exist too.
#define VELK_PATH_FLAGS_PATHMUSTEXIST 0x0001
// The last element is a file: only the folders before it count.
#define VELK_PATH_FLAGS_NAMEISFILE 0x0080
// Create missing folders (parents included), mode 0700.
#define VELK_PATH_FLAGS_CREATE 0x0800
// Set by the path walker on an element that starts at the root ("/" at the path's start).
#define VELK_PATH_FLAGS_ROOT 0x8000

// The user's home folder ($HOME, else the account's entry) → 0, negative when unknown
// or longer than size allows.
int VELK_Directory_GetHomeDirectory(char *buf, uint32_t size);
// The installation prefix of the running program: the folder above the one holding it
// (the folder above its "bin").
int VELK_Directory_GetPrefixDirectory(char *buf, uint32_t size);
// The system's temporary folder ($TMPDIR when it is an absolute existing folder, else "/tmp").
int VELK_Directory_GetTmpDirectory(char *buf, uint32_t size);

// Tests or creates the folders of path as the flags say → 0, VELK_ERROR_NOT_FOUND when something that
// must exist is missing, another negative code when a folder cannot be made or an element is
// not a folder.
int VELK_Directory_GetPath(const char *path, uint32_t flags);
// Appends the absolute form of folder ("." and ".." resolved as text, links kept) to buf.
int VELK_Directory_GetAbsoluteFolderPath(const char *folder, VELK_BUFFER *buf);

// Appends the names (not paths) of the entries of folder matching the shell pattern mask
// (NULL: all), "." and ".." excluded, in no particular order → 0 or negative.
int VELK_Directory_GetFileEntries(const char *folder, VELK_STRINGLIST *list, const char *mask);
// Appends the full paths of all files below folder whose names match mask, sorted by path.
// Linked folders are not entered. A missing folder holds no files (0).
int VELK_Directory_GetMatchingFilesRecursively(const char *folder, VELK_STRINGLIST *list,
                                               const char *mask);
// Appends the path of the first folder in folders holding fileName (a relative name that
// stays inside the folder) → 0, VELK_ERROR_NOT_FOUND when none holds it, VELK_ERROR_INVALID for a name
// that would leave it.
int VELK_Directory_FindFileInPaths(const VELK_STRINGLIST *folders, const char *fileName,
                                   VELK_BUFFER *buf);

// Creates a new file with a unique name namePrefix + six random characters in folder
// (NULL: the temporary folder), mode 0600, exclusively (an existing file or link is never
// opened or followed). Appends its path to pathOut → open descriptor or negative.
int VELK_Directory_CreateTempFile(const char *folder, const char *namePrefix, VELK_BUFFER *pathOut);
// The same with nameSuffix after the unique part ("report-" … ".png").
int VELK_Directory_CreateTempFileWithSuffix(const char *folder, const char *namePrefix,
                                            const char *nameSuffix, VELK_BUFFER *pathOut);

// relMode of VELK_PathManager_AddRelPath.
#define VELK_PATHMANAGER_RELMODE_NONE 0    // the path is used as given
#define VELK_PATHMANAGER_RELMODE_PREFIX 1  // relative to the installation prefix

// Defines the path pathName of library destLib → 0, VELK_ERROR_FOUND when it is already defined.
int VELK_PathManager_DefinePath(const char *destLib, const char *pathName);
// Removes the definition with every folder registered for it → 0, VELK_ERROR_NOT_FOUND when unknown.
int VELK_PathManager_UndefinePath(const char *destLib, const char *pathName);
// Registers a folder for a defined path on behalf of callingLib → 0 (also when the same
// library already registered it), VELK_ERROR_NOT_FOUND when the path is not defined, VELK_ERROR_INVALID
// for a bad relMode.
int VELK_PathManager_AddRelPath(const char *callingLib, const char *destLib, const char *pathName,
                                const char *relPath, int relMode);
// New list of the registered folders in order, NULL when the path is unknown or has none.
VELK_STRINGLIST *VELK_PathManager_GetPaths(const char *destLib, const char *pathName);
// Removes every folder callingLib registered → 0.
int VELK_PathManager_RemovePaths(const char *callingLib);
// Appends the full paths of the files matching mask below subFolder (NULL or "": the folder
// itself) of every registered folder, folder by folder → 0, VELK_ERROR_NOT_FOUND when the path is
// unknown.
int VELK_PathManager_GetMatchingFilesRecursively(const char *destLib, const char *pathName,
                                                 const char *subFolder, const char *mask,
                                                 VELK_STRINGLIST *list);

// One step of the path walker: the element's text, the walker's state, the index from a
// "name[n]" element (else 0) and the caller's flags (plus VELK_PATH_FLAGS_ROOT for an
// element at the root). NULL stops the walk.
typedef void *(*VELK_PATHHANDLERPTR)(const char *element, void *state, int index, uint32_t flags);
// Cuts path at "/" (empty elements skipped) and calls fn per element in order → the last
// step's result, NULL when a step returned NULL or the path has no element.
void *VELK_Path_HandleWithIdx(const char *path, void *state, uint32_t flags,
                              VELK_PATHHANDLERPTR fn);
