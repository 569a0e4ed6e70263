// The update command: lists the releases newer than the installed one and installs the
// newest whose maturity is accepted, from the configured server with the configured signer
// key.

#include <cstdio>
#include <string>

#include <update/br_update.h>
#include <update/br_update_root.h>
#include <update/br_update_settings.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "commands.h"
#include "options.h"

using namespace brindorcli;

namespace {

const VELK_ARGS kUpdateTable[] = {
    textOption("datadir", 0, "D", "datadir", "Specify the data folder"),
    textOption("maturity", 0, "M", "maturity", "Specify the accepted code maturity (unstable, testing, stable)"),
    kHelpRow,
};

// The installation root the running program was installed in by the release update → 0, or
// the exit status after an error message.
int installationRootOfProgram(std::string &installationRoot) {
  velk::BufferPtr root = velk::newBuffer(256);
  const int rv = BR_Update_GetInstallationRoot(root.get());
  // This code gets a message of its own because the user can act on it, while other negative codes
  // are only reported by number. Both cases end in status 2 and leave installationRoot untouched.
  if (rv == VELK_ERROR_NOT_FOUND) {
    fprintf(stderr,
            "ERROR: This copy was not installed by the release update (its folder does not lie in a folder "
            "\"program\"): update it the way it was installed, or give an installation root with -D\n");
    return 2;
  }
  if (rv < 0) {
    fprintf(stderr, "ERROR: Unable to find the folder of this program (%d)\n", rv);
    return 2;
  }
  // The assignment copies the text, which must happen before the buffer is released on return.
  installationRoot = VELK_Buffer_GetStart(root.get());
  return 0;
}

// Sets up the updater, fetches the newer releases and installs at most one of them. Status 0 also
// covers having nothing to install, 2 means the preparation or download failed, and 3 means the
// chosen release was not installed.
int runUpdate(int maturity, const std::string &installationRoot) {
  velk::BufferPtr server = velk::newBuffer(256);
  if (int rv = BR_Update_GetConfiguredServer(server.get()); rv < 0) {
    fprintf(stderr, "ERROR: Unable to read the update settings (%d)\n", rv);
    return 2;
  }
  // Both strings outlive the updater: server is declared before it and so destroyed after it, and
  // installationRoot belongs to the caller.
  br::UpdatePtr update(BR_Update_new(VELK_Buffer_GetStart(server.get()), installationRoot.c_str()));
  // Without a key the installation stops at the signature check.
  BR_Update_SetPubKey(update.get(), BR_Update_CreateConfiguredKey());
  // The release's own signed description must be of an accepted maturity too.
  BR_Update_SetAcceptedMaturity(update.get(), maturity);
  if (int rv = BR_Update_Init(update.get()); rv < 0) {
    fprintf(stderr, "ERROR: Error on BR_Update_Init (%d)\n", rv);
    return 2;
  }

  br::UpdateReleaseListPtr list(BR_UpdateRelease_List_new());
  int rv = BR_Update_DownloadNewReleaseInfos(update.get(), list.get());
  // Success is 0 or a code from 200 to 299, the range HTTP uses for it. So 204 goes on, while 404
  // or a negative code stops here.
  if (rv != 0 && (rv < 200 || rv > 299)) {
    fprintf(stderr, "ERROR: Error downloading new releases (%d)\n", rv);
    return 2;
  }
  if (BR_UpdateRelease_List_GetCount(list.get()) == 0) {
    fprintf(stderr, "No new releases.\n");
    return 0;
  }
  // Every newer release is listed, including those that will not be installed. A higher level
  // means less mature: with level 1 accepted, a release of level 2 is marked "less mature than
  // requested" and one of level 1 "candidate".
  for (BR_UPDATE_RELEASE *r = BR_UpdateRelease_List_First(list.get()); r; r = BR_UpdateRelease_List_Next(r))
    fprintf(stderr, "Newer release: %d.%d.%d.%d-%d (%s)\n", BR_UpdateRelease_GetVersionMajor(r),
            BR_UpdateRelease_GetVersionMinor(r), BR_UpdateRelease_GetVersionPatchLevel(r),
            BR_UpdateRelease_GetVersionBuild(r), BR_UpdateRelease_GetMaturityLevel(r),
            BR_UpdateRelease_GetMaturityLevel(r) > maturity ? "less mature than requested" : "candidate");

  // The walk runs backwards from the end, so it relies on the list being ordered from oldest to
  // newest; nothing here sorts it. With level 0 accepted and levels 0, 2, 0, 3 in the list, the
  // last is skipped and the third is chosen.
  BR_UPDATE_RELEASE *chosen = BR_UpdateRelease_List_Last(list.get());
  while (chosen && BR_UpdateRelease_GetMaturityLevel(chosen) > maturity) chosen = BR_UpdateRelease_List_Previous(chosen);
  // The walk went past the front of the list. Nothing failed, so the status is 0.
  if (!chosen) {
    fprintf(stderr, "There are newer releases, but none of those match the requested maturity level.\n");
    return 0;
  }
  // Unlike the setup calls above, any nonzero result counts as a failure here, not just a negative
  // one.
  if (rv = BR_Update_InstallRelease(update.get(), chosen, 0); rv != 0) {
    // Names the release and what of it was refused, with the step's own words.
    const char *why = BR_Update_GetFailure(update.get());
    // An empty failure text is replaced by the number, so -3 prints as "error -3". The temporary
    // string behind c_str() lives until the fprintf call is complete.
    fprintf(stderr, "ERROR: Release %d.%d.%d.%d-%d not installed: %s\n", BR_UpdateRelease_GetVersionMajor(chosen),
            BR_UpdateRelease_GetVersionMinor(chosen), BR_UpdateRelease_GetVersionPatchLevel(chosen),
            BR_UpdateRelease_GetVersionBuild(chosen), BR_UpdateRelease_GetMaturityLevel(chosen),
            *why ? why : ("error " + std::to_string(rv)).c_str());
    return 3;
  }
  return 0;
}

}  // namespace

int BRM_Update(ZV_BANKING *, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kUpdateTable, status);
  if (!local) return status;

  const char *maturityText = optionText(local, "maturity", "stable");
  // The word is checked before any folder is looked up or server contacted, so a mistyped level
  // ends with status 1 and has no other effect.
  int maturity = BR_UpdateRelease_Maturity_fromString(maturityText);
  if (maturity < 0) {
    fprintf(stderr, "ERROR: Invalid maturity level \"%s\" (unstable, testing or stable)\n", maturityText);
    return 1;
  }
  std::string installationRoot;
  const char *given = optionText(local, "dataDir");
  if (given && *given) {
    installationRoot = given;
  } else if (int rv = installationRootOfProgram(installationRoot); rv != 0) {
    return rv;
  }
  return runUpdate(maturity, installationRoot);
}
