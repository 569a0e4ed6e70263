#pragma once
// The importer and profile a command is told to read a file with, checked against the names
// the banking layer knows before anything is read.

typedef struct ZV_BANKING ZV_BANKING;

namespace brindorcli {

// Names of an import's options as the user typed them, for the messages.
struct ImportChoiceOptions {
  const char *importer;  // nullptr when the command has no importer option
  const char *profile;
};

// Whether importer and profile are names the banking layer knows (ignoring case); a profile
// read from a profile file the user names (profileFile) is that file's business. Else says on
// standard error which is unknown, with the names it knows, and gives false.
bool importChoiceKnown(const ZV_BANKING *banking, const char *importer, const char *profile, const char *profileFile,
                       const ImportChoiceOptions &options);

}  // namespace brindorcli
