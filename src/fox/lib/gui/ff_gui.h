#pragma once
// The program's answer to the utility library's GUI: the toolkit dialogs of the base, plus
// the program's log file "log" in the user data folder (owner-only, five backups).
#include <fx.h>
#include <velkgui/fox16_gui.h>

class FF_Gui : public FOX16_Gui {
public:
  FF_Gui(FXApp *app, const FXString &userDataFolder);
  ~FF_Gui() override;

  // Sets the log file and its level limit (8 with debug, else 6), shifts the earlier logs
  // to the backups "log.1.bak" (newest) to "log.5.bak" and turns file logging on.
  void setupLogFile(bool debug);
  // Appends one record to the log file → 1 when appended, 0 otherwise.
  int writeLogMessage(const char *logDomain, int level, const char *text) override;

  bool isFileLogging() const { return fileLogging; }
  const FXString &getLogFilePath() const { return logFilePath; }

private:
  bool fileLogging = false;
  int levelLimit = 6;
  FXString userDataFolder;
  FXString logFilePath;
};
