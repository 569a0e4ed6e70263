#pragma once
// The program's answer to the utility library's GUI: the toolkit dialogs of the base, the
// password and TAN requests routed by their method (plain dialog, flicker code, challenge
// picture), print-outs as PDF files shown in the PDF viewer, and the program's log file
// "log" in the user data folder (owner-only, five backups).
#include <cstdint>

#include <fx.h>
#include <velkgui/fox16_gui.h>

class FF_Gui : public FOX16_Gui {
public:
  FF_Gui(FXApp *app, const FXString &userDataFolder);
  // Removes the print-outs of the run with their folder.
  ~FF_Gui() override;

  // Sets the log file and its level limit (8 with debug, else 6), shifts the earlier logs
  // to the backups "log.1.bak" (newest) to "log.5.bak" and turns file logging on.
  void setupLogFile(bool debug);
  // Appends one record to the log file → 1 when appended, 0 otherwise.
  int writeLogMessage(const char *logDomain, int level, const char *text) override;

  // Routes a request by the high 16 bits of methodId: 1 text, 2 optical; others are
  // refused with VELK_ERROR_INVALID without a window. Fills buffer (maxLen bytes) with a
  // NUL-terminated secret → 0, VELK_ERROR_USER_ABORTED, or another negative code.
  int getPassword(uint32_t flags, const char *token, const char *title, const char *text, char *buffer, int minLen,
                  int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams, uint32_t guiid) override;
  // Lays text out on one A4 page into a new PDF file of the run's private print folder and
  // shows it in the PDF viewer → 0 or negative.
  int print(const char *docTitle, const char *docType, const char *descr, const char *text, uint32_t guiid) override;

  // Forgets every PIN the run keeps in its password cache.
  void clearPinCache();

  bool isFileLogging() const { return fileLogging; }
  const FXString &getLogFilePath() const { return logFilePath; }
  // The run's private print folder (mode 0700), empty until the first print-out.
  const FXString &getPrintFolder() const { return printFolder; }

  // Steps of getPassword, same arguments and results.
  int getPasswordText(uint32_t flags, const char *token, const char *title, const char *text, char *buffer, int minLen,
                      int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams, uint32_t guiid);
  int getPasswordOptical(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                         int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams,
                         uint32_t guiid);
  int getTanFlicker(const char *title, const char *text, char *buffer, int minLen, int maxLen,
                    VELK_DB_NODE *methodParams);
  int getTanImage(const char *title, const char *text, char *buffer, int minLen, int maxLen,
                  VELK_DB_NODE *methodParams);

private:
  // A new, empty, owner-only file in the print folder named after the current time →
  // its path, empty on failure.
  FXString newPrintFile();
  // Checks the TAN a dialog returned and copies it into buffer → 0 or VELK_ERROR_INTERNAL;
  // VELK_ERROR_USER_ABORTED ("GetTAN aborted by user" logged) when the user cancelled the
  // dialog (entered false).
  int takeTan(bool entered, FXString &tan, char *buffer, int minLen, int maxLen, const char *dialogName);

  bool fileLogging = false;
  int levelLimit = 6;
  FXString userDataFolder;
  FXString logFilePath;
  FXString printFolder;
};
