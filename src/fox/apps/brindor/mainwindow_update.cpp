// The main window's program update: newer releases are listed from the configured server,
// the user chooses whether to install the newest of the accepted maturity, and after an
// installation whether to restart.
#include "mainwindow.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <update/br_update.h>
#include <update/br_update_release.h>
#include <update/br_update_root.h>
#include <update/br_update_settings.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

#include "ff_askupdate.h"

namespace {

constexpr uint32_t kUpdateProgressFlags = VELK_GUI_PROGRESS_KEEP_OPEN | VELK_GUI_PROGRESS_SHOW_LOG |
                                          VELK_GUI_PROGRESS_SHOW_PROGRESS | VELK_GUI_PROGRESS_ALLOW_ABORT |
                                          VELK_GUI_PROGRESS_ALWAYS_SHOW_LOG;

// Takes 0 or a status from 200 to 299 as success. 200 passes, while 404 and a negative code do
// not. downloadAndInstallUpdate returns a refused status unchanged, so its callers must expect
// positive failures as well as negative ones.
bool downloadSucceeded(int rv) { return rv == 0 || (rv >= 200 && rv <= 299); }

}  // namespace

// Sets folder only when it returns 0. Both failure paths have already shown their own error box,
// so the caller passes the code on without another message.
int MainWindow::getUpdateDataFolder(FXString &folder) {
  velk::BufferPtr root = velk::newBuffer(256);
  const int rv = BR_Update_GetInstallationRoot(root.get());
  // Told apart from other failures because the user can act on it: this copy has to be updated the
  // way it was installed.
  if (rv == VELK_ERROR_NOT_FOUND) {
    FF_ShowErrorBox(getApp(), this, FF_N_("Check for Update"),
                    FF_Tr("This copy of the program was not installed by the release update, so it cannot "
                          "update itself. Install new versions by the way this program was installed."));
    return rv;
  }
  if (rv < 0) {
    FF_ShowErrorBox(getApp(), this, FF_N_("Check for Update"),
                    FXStringFormat(FF_Tr("The folder of this program cannot be found (%d)."), rv));
    return rv;
  }
  folder = VELK_Buffer_GetStart(root.get());
  return 0;
}

// Returns 1 after an installation and 0 when there is nothing to install or the user declines;
// failures return their own code. The folder and the key are checked before the client exists, so
// a copy that cannot update itself is turned away before any download.
int MainWindow::downloadAndInstallUpdate(uint32_t progressId) {
  // Without an application object, or with a negative setting, the limit is 0, the strictest this
  // function uses: the search below then passes over each release with a level above 0.
  int maturity = ffApp ? ffApp->getAcceptedMaturity() : 0;
  if (maturity < 0) maturity = 0;
  FXString dataFolder;
  int rv = getUpdateDataFolder(dataFolder);
  if (rv < 0) return rv;
  if (!BR_Update_HasConfiguredKey()) {
    FF_ShowErrorBox(getApp(), this, FF_N_("Check for Update"),
                    FF_Tr("No update key is configured, so updates cannot be checked. Install new versions by "
                          "the way this program was installed."));
    return VELK_ERROR_NOT_AVAILABLE;
  }
  // A bare pointer that no holder frees until BR_Update_SetPubKey hands it over. An early return
  // added between these two calls would have to free the key itself.
  VELK_CRYPT_KEY *key = BR_Update_CreateConfiguredKey();
  if (key == nullptr) {
    FF_ShowErrorBox(getApp(), this, FF_N_("Error"), FF_Tr("Error creating public key"));
    return VELK_ERROR_INTERNAL;
  }

  velk::BufferPtr server = velk::newBuffer(256);
  BR_Update_GetConfiguredServer(server.get());
  // Declared after server and dataFolder, so it is destroyed before the two texts it was given.
  br::UpdatePtr client(BR_Update_new(VELK_Buffer_GetStart(server.get()), dataFolder.text()));
  BR_Update_SetPubKey(client.get(), key);  // the client owns it now
  // The release's own signed description must be of an accepted maturity too.
  BR_Update_SetAcceptedMaturity(client.get(), maturity);
  rv = BR_Update_Init(client.get());
  if (rv < 0) {
    fprintf(stderr, "ERROR: Error on BR_Update_Init (%d)\n", rv);
    FF_ShowErrorBox(getApp(), this, "Error", FXStringFormat(FF_Tr("Error on BR_Update_Init (%d)"), rv));
    return rv;
  }

  // Owns the releases that chosen points into below, so it has to live until
  // BR_Update_InstallRelease has returned.
  br::UpdateReleaseListPtr releases(BR_UpdateRelease_List_new());
  rv = BR_Update_DownloadNewReleaseInfos(client.get(), releases.get());
  // Testing for rv < 0 alone would let a status such as 404 through, and the empty list would then
  // be reported as "No new releases".
  if (!downloadSucceeded(rv)) {
    fprintf(stderr, "ERROR: Error downloading new releases (%d)\n", rv);
    FF_ShowErrorBox(getApp(), this, "Error", FXStringFormat(FF_Tr("Error downloading new release infos (%d)"), rv));
    return rv;
  }
  if (BR_UpdateRelease_List_GetCount(releases.get()) == 0) {
    VELK_Gui_ProgressLog(progressId, VELK_LoggerLevel_Notice, FF_Tr("No new releases"));
    return 0;
  }

  // Gathers the change logs of all newer releases, including those whose maturity is not accepted,
  // so the question can describe more than the release that would be installed.
  std::string changes;
  for (BR_UPDATE_RELEASE *r = BR_UpdateRelease_List_First(releases.get()); r; r = BR_UpdateRelease_List_Next(r)) {
    const char *log = BR_UpdateRelease_GetChangeLog(r);
    if (log && *log) changes += std::string(log) + "\n";
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Newer release %d.%d.%d.%d-%d", BR_UpdateRelease_GetVersionMajor(r),
                  BR_UpdateRelease_GetVersionMinor(r), BR_UpdateRelease_GetVersionPatchLevel(r),
                  BR_UpdateRelease_GetVersionBuild(r), BR_UpdateRelease_GetMaturityLevel(r));
  }
  // Searches backwards from the end for the first release within the limit. With levels 0, 1, 2 in
  // list order and a limit of 1, the last is passed over and the middle one chosen. This gives the
  // newest acceptable release only while the list runs from oldest to newest.
  BR_UPDATE_RELEASE *chosen = BR_UpdateRelease_List_Last(releases.get());
  while (chosen && BR_UpdateRelease_GetMaturityLevel(chosen) > maturity)
    chosen = BR_UpdateRelease_List_Previous(chosen);
  if (chosen == nullptr) {
    const char *text = "There are newer releases, but none match the requested maturity.";
    VELK_LOG_NOTICE(FF_ENGINE_LOG_DOMAIN, "%s", text);
    VELK_Gui_ProgressLog(progressId, VELK_LoggerLevel_Notice, FF_Tr(text));
    return 0;
  }

  VELK_Gui_ProgressLog(progressId, VELK_LoggerLevel_Notice, FF_Tr("Newer versions available"));
  std::string question =
      std::string(FF_Tr("The following versions have been released after yours:")) + "\n" + changes + "\n";
  // The search began at the last entry, so a successor exists only if at least one release was
  // passed over for its maturity level.
  if (BR_UpdateRelease_List_Next(chosen) != nullptr)
    question += std::string(FF_Tr("(There are newer versions with lower maturity available)\n")) + "\n";
  question += FF_Tr("Do you want to update your version?");
  if (!FF_AskUpdate::askUpdate(ffApp, this, FF_Tr("Updates Available"), question.c_str())) return 0;
  // Only 0 counts as success here, unlike the download above, where 2xx passes too.
  rv = BR_Update_InstallRelease(client.get(), chosen, 0);
  if (rv != 0) {
    FF_ShowErrorBox(getApp(), this, "Error", FXStringFormat(FF_Tr("Error on downloading release (%d)"), rv));
    return rv;
  }
  return 1;
}

// Keeps the progress start and end around one call, so that the many early returns of
// downloadAndInstallUpdate cannot skip VELK_Gui_ProgressEnd.
int MainWindow::checkForUpdate() {
  const uint32_t progress =
      VELK_Gui_ProgressStart(kUpdateProgressFlags, FF_Tr("Program Update"),
                             FF_Tr("Checking whether an update is available and download it if possible."), 2, 0);
  int rv = downloadAndInstallUpdate(progress);
  if (rv < 0) VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to download and install the update (%d)", rv);
  VELK_Gui_ProgressEnd(progress);
  return rv;
}

long MainWindow::onMenuExtraUpdate(FXObject *, FXSelector, void *) {
  int rv = checkForUpdate();
  if (rv < 0) VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to check for an update (%d)", rv);
  // Only 1 leads to the restart question; 0 and failures, positive ones such as 404 included,
  // leave the program running as it is.
  if (rv != 1) return 1;
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Restart Required"),
                  FF_Tr("Brindor has been updated.\nA restart is required.\nDo you want to restart now?")) !=
      MBOX_CLICKED_YES)
    return 1;
  // Stored in the application, not the window, and before close, so the request is in place by the
  // time the window goes.
  if (ffApp) ffApp->setRestartRequested(true);
  close(true);
  return 0;
}
