/*
 * Answers the toolkit's requests for passwords, TANs, print-outs and log records within the FOX
 * application. A password request is sorted by its method and goes either to the normal dialog or
 * to a flicker or picture dialog, and both TAN dialogs end in one shared check that fills the
 * caller's buffer. Print-outs become PDF files in a temporary folder that is made at the first
 * print and removed with the object. The log methods share a path, a level limit and an on/off
 * flag: the setup rotates old logs and turns the flag on, and a failure while writing turns it
 * off.
 */
#include <flows/ff_gui.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <FXPNGImage.h>

#include <engine/be_engine.h>
#include <print/br_print.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/fslock.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <velkano/vtime.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_dialogentries.h>

namespace {

constexpr const char *kLogDomain = "brindor";
// Backup 1 is the newest and backup 5 the oldest.
constexpr int kBackups = 5;

// Optical TAN sub-methods ("tanMethodId" of the method parameters).
constexpr int kOpticalFlicker = 3;
constexpr int kOpticalUnhandled = 4;
// Both ends belong to the range, so 5 and 6 lead to the picture dialog.
constexpr int kOpticalImageFirst = 5;
constexpr int kOpticalImageLast = 6;

bool fileExists(const FXString &path) { return access(path.text(), F_OK) == 0; }

// Overwrites a TAN held by the toolkit before the string goes away.
void wipe(FXString &s) {
  // explicit_bzero is used because a plain memset before the string dies may be optimised away.
  // The empty check keeps &s[0] from being taken on a string without characters.
  if (!s.empty()) explicit_bzero(&s[0], (size_t)s.length());
}

// Removes the files of a folder (not recursing) and the folder.
void removeFolder(const FXString &folder) {
  if (DIR *dir = opendir(folder.text())) {
    while (struct dirent *e = readdir(dir)) {
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
      // Flag 0 removes files but not directories. A subfolder therefore stays, and the rmdir below
      // then fails and leaves the folder in place.
      unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
  }
  rmdir(folder.text());
}

}  // namespace

FF_Gui::FF_Gui(FXApp *app, const FXString &folder) : FOX16_Gui(app), userDataFolder(folder) {}

// Print files stay until this point because the viewer is started on them by path. The folder name
// is empty when nothing was printed.
FF_Gui::~FF_Gui() {
  if (!printFolder.empty()) removeFolder(printFolder);
}

void FF_Gui::clearPinCache() {
  VELK_DB_NODE *cache = VELK_Gui_GetPasswordDb(getCInterface());
  if (cache) VELK_DB_ClearGroup(cache, nullptr);
}

int FF_Gui::getPassword(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                        int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams,
                        uint32_t guiid) {
  // Only the masked bits choose the branch; the complete methodId is passed on, with any further
  // bits it carries.
  switch (methodId & VELK_Gui_PasswordMethod_Mask) {
  case VELK_Gui_PasswordMethod_Unknown:
  case VELK_Gui_PasswordMethod_Mask:
    VELK_LOG_ERROR(kLogDomain, "Invalid password method id %08x", methodId);
    return VELK_ERROR_INVALID;
  case VELK_Gui_PasswordMethod_Text:
    return getPasswordText(flags, token, title, text, buffer, minLen, maxLen, methodId, methodParams, guiid);
  case VELK_Gui_PasswordMethod_OpticalHHD:
    return getPasswordOptical(flags, token, title, text, buffer, minLen, maxLen, methodId, methodParams, guiid);
  default: VELK_LOG_ERROR(kLogDomain, "Unhandled password method id %08x", methodId); return VELK_ERROR_INVALID;
  }
}

int FF_Gui::getPasswordText(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                            int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams,
                            uint32_t guiid) {
  VELK_LOG_INFO(kLogDomain, "GetPassword with text method, using normal dialog");
  // The qualified call reaches the base class. An unqualified one would return to the dispatch
  // above, which would pick the text method again without end.
  return CppGui::getPassword(flags, token, title, text, buffer, minLen, maxLen, methodId, methodParams, guiid);
}

int FF_Gui::getPasswordOptical(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                               int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams,
                               uint32_t guiid) {
  VELK_LOG_INFO(kLogDomain, "GetPassword called with HHD data");
  // Without parameters or without the entry the id is 1, which matches no optical case and ends in
  // the text dialog. So 3 gives flicker, 4 an error, 5 and 6 a picture, and 1 or 7 the text
  // dialog.
  const int tanMethodId = methodParams ? VELK_DB_GetIntValue(methodParams, "tanMethodId", 0, 1) : 1;
  if (tanMethodId == kOpticalFlicker) return getTanFlicker(title, text, buffer, minLen, maxLen, methodParams);
  if (tanMethodId == kOpticalUnhandled) {
    VELK_LOG_ERROR(kLogDomain, "Unhandled password method id %d", tanMethodId);
    return VELK_ERROR_INVALID;
  }
  if (tanMethodId >= kOpticalImageFirst && tanMethodId <= kOpticalImageLast)
    return getTanImage(title, text, buffer, minLen, maxLen, methodParams);
  return getPasswordText(flags, token, title, text, buffer, minLen, maxLen, methodId, methodParams, guiid);
}

// The dialogs accept a TAN of minLen to maxLen - 1 characters (the buffer holds maxLen
// bytes with the NUL), the same limits as the check after them.
int FF_Gui::getTanFlicker(const char *title, const char *text, char *buffer, int minLen, int maxLen,
                          VELK_DB_NODE *methodParams) {
  FXXApp *xapp = dynamic_cast<FXXApp *>(getApp());
  FXWindow *owner = getParentWindow();  // the active window, else the root window
  const char *challenge = methodParams ? VELK_DB_GetCharValue(methodParams, "challenge", 0, nullptr) : nullptr;
  // Checked before the dialog opens, so the user is not asked for a TAN without a challenge to
  // show.
  if (challenge == nullptr || *challenge == 0) {
    VELK_LOG_ERROR(kLogDomain, "Empty optical data");
    return VELK_ERROR_NO_DATA;
  }
  FXString tan;
  const bool entered =
      ffDialogs().getFlickerTan(xapp, owner, title ? title : "", getHtmlText(text), challenge, minLen, maxLen, tan);
  return takeTan(entered, tan, buffer, minLen, maxLen, "FlickerDialog");
}

int FF_Gui::getTanImage(const char *title, const char *text, char *buffer, int minLen, int maxLen,
                        VELK_DB_NODE *methodParams) {
  FXXApp *xapp = dynamic_cast<FXXApp *>(getApp());
  FXWindow *owner = getParentWindow();  // the active window, else the root window
  const char *mimeType = methodParams ? VELK_DB_GetCharValue(methodParams, "mimeType", 0, nullptr) : nullptr;
  if (mimeType == nullptr || *mimeType == 0) {
    VELK_LOG_ERROR(kLogDomain, "No mimetype specified in tan params");
    return VELK_ERROR_INVALID;
  }
  uint32_t size = 0;
  // methodParams cannot be null here, since a null one leaves mimeType null and has already
  // returned.
  const void *bytes = VELK_DB_GetBinValue(methodParams, "imageData", 0, nullptr, 0, &size);
  if (bytes == nullptr || size == 0) {
    VELK_LOG_ERROR(kLogDomain, "Empty optical data");
    VELK_DB_Dump(methodParams, 2);
    return VELK_ERROR_NO_DATA;
  }
  VELK_LOG_DEBUG(kLogDomain, "Challenge is:");
  VELK_Text_LogString(static_cast<const char *>(bytes), size, kLogDomain, VELK_LoggerLevel_Debug);
  // The comparison ignores case, so "IMAGE/PNG" passes too. Other types stop here because only a
  // PNG decoder follows.
  if (strcasecmp(mimeType, "image/png") != 0) {
    VELK_LOG_ERROR(kLogDomain, "Unhandled mime type \"%s\"", mimeType);
    return VELK_ERROR_NOT_SUPPORTED;
  }
  // IMAGE_KEEP retains the pixels on the client side after the image is created on the display.
  // The image is a local object that outlives the dialog call below, which only gets its address.
  FXPNGImage image(getApp(), nullptr, IMAGE_KEEP | IMAGE_SHMI | IMAGE_SHMP);
  bool decoded = false;
  {
    FXMemoryStream stream;
    // The cast drops const because open() takes a writable pointer; a load stream only reads from
    // it.
    stream.open(FXStreamLoad, (FXuval)size, (FXuchar *)bytes);
    decoded = image.loadPixels(stream) && image.getWidth() > 0 && image.getHeight() > 0;
    stream.close();
  }
  // A dialog without the picture would ask for a TAN the user cannot read.
  if (!decoded) {
    VELK_LOG_ERROR(kLogDomain, "The TAN picture is no readable PNG image");
    return VELK_ERROR_BAD_DATA;
  }
  FXString tan;
  const bool entered =
      ffDialogs().getImageTan(xapp, owner, title ? title : "", getHtmlText(text), &image, minLen, maxLen, tan);
  return takeTan(entered, tan, buffer, minLen, maxLen, "TanImageDialog");
}

// Common end of both TAN dialogs: returns 0 with a NUL-terminated TAN in buffer, or an error with
// buffer untouched.
int FF_Gui::takeTan(bool entered, FXString &tan, char *buffer, int minLen, int maxLen, const char *dialogName) {
  if (!entered) {
    VELK_LOG_DEBUG(kLogDomain, "GetTAN aborted by user");
    return VELK_ERROR_USER_ABORTED;
  }
  const int n = tan.length();
  // With minLen 4 and maxLen 7, lengths 4 to 6 pass. A TAN of 7 is refused, because its NUL would
  // land in buffer[7], one past the end.
  if (n < minLen || n >= maxLen) {
    VELK_LOG_ERROR(kLogDomain, "%s returned TAN with invalid length (%d, %d-%d)", dialogName, n, minLen, maxLen);
    wipe(tan);
    return VELK_ERROR_INTERNAL;
  }
  memcpy(buffer, tan.text(), (size_t)n);
  buffer[n] = 0;
  wipe(tan);
  VELK_LOG_INFO(kLogDomain, "GetTAN succeeded");
  return 0;
}

// Returns the path of a new, empty file, or an empty string on failure. The file already exists on
// return, so a caller that gives up has to unlink it.
FXString FF_Gui::newPrintFile() {
  if (printFolder.empty()) {
    char tmp[300];
    if (VELK_Directory_GetTmpDirectory(tmp, sizeof(tmp)) < 0) return FXString();
    std::string pattern = std::string(tmp) + "/brindor-print-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, hence the writable string, and opens the folder to its
    // owner only. printFolder is set only after success, so a failed attempt is repeated at the
    // next print.
    if (mkdtemp(&pattern[0]) == nullptr) {
      VELK_LOG_ERROR(kLogDomain, "Unable to create the print folder: %s", strerror(errno));
      return FXString();
    }
    printFolder = pattern.c_str();
  }
  velk::TimePtr now(VELK_CurrentTime());
  const FXString stamp = ffFileStamp(now.get(), "");
  if (stamp.empty()) return FXString();
  std::string path = std::string(printFolder.text()) + "/" + stamp.text() + "-XXXXXX.pdf";
  // The 4 is the length of ".pdf", which mkstemps must skip to find the XXXXXX. The random part
  // keeps two prints with the same stamp apart.
  int fd = mkstemps(&path[0], 4);
  if (fd < 0) {
    VELK_LOG_ERROR(kLogDomain, "Unable to create a print file: %s", strerror(errno));
    return FXString();
  }
  close(fd);
  return FXString(path.c_str());
}

int FF_Gui::print(const char *, const char *, const char *, const char *text, uint32_t) {
  br::PrintDocPtr docTemplate(BR_Print_GenerateTemplate_A4(300.0));
  if (!docTemplate) {
    VELK_LOG_ERROR(kLogDomain, "No PRINT DOC object created.");
    return VELK_ERROR_INTERNAL;
  }
  const FXString fileName = newPrintFile();
  if (fileName.empty()) {
    VELK_LOG_ERROR(kLogDomain, "No file name for the print-out (%d)", VELK_ERROR_INTERNAL);
    return VELK_ERROR_INTERNAL;
  }
  // Declared after docTemplate and so destroyed before it: the template outlives the run that was
  // given its pointer.
  br::PrintPtr run(BR_Print_newForPdf(fileName.text(), docTemplate.get()));
  if (!run) {
    VELK_LOG_ERROR(kLogDomain, "No PRINT object created.");
    unlink(fileName.text());
    return VELK_ERROR_INTERNAL;
  }
  const FXString html = getHtmlText(text);
  // Any result other than 0 refuses the text, positive ones included, before it is set.
  int rv = BR_Print_CheckText(run.get(), 0, html.text());
  if (rv != 0) {
    VELK_LOG_ERROR(kLogDomain, "The print-out text cannot be printed (%d)", rv);
    unlink(fileName.text());
    return VELK_ERROR_INTERNAL;
  }
  BR_Print_SetText(run.get(), 0, html.text());
  rv = BR_Print_Finish(run.get());
  if (rv < 0) {
    VELK_LOG_INFO(kLogDomain, "Unable to finish the print-out (%d)", rv);
    unlink(fileName.text());
    return rv;
  }
  velk::DbNodePtr args(VELK_DB_Group_new("args"));
  VELK_DB_SetCharValue(args.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "fileName", fileName.text());
  const char *home = BE_GetUserDataFolder();
  if (home && *home) VELK_DB_SetCharValue(args.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "userdatadir", home);
  FF_App *ffApp = dynamic_cast<FF_App *>(getApp());
  rv = ffApp ? ffApp->startPdfViewer(fileName.text(), args.get()) : VELK_ERROR_NOT_AVAILABLE;
  // Unlike the failures above, this one keeps the finished PDF; it goes with the print folder in
  // the destructor.
  if (rv < 0) {
    VELK_LOG_INFO(kLogDomain, "Unable to start the PDF viewer (%d)", rv);
    return rv;
  }
  return 0;
}

void FF_Gui::setupLogFile(bool debug) {
  logFilePath = userDataFolder + "/log";
  levelLimit = debug ? VELK_LoggerLevel_Verbous : VELK_LoggerLevel_Info;
  // Runs from the oldest backup down: 5 is deleted, 4 becomes 5, and so on until the log itself
  // becomes 1. Counting up would carry the current log through to 5 and lose the other backups.
  for (int i = kBackups; i >= 1; i--) {
    const FXString target = logFilePath + FXStringFormat(".%d.bak", i);
    const FXString source = i == 1 ? logFilePath : logFilePath + FXStringFormat(".%d.bak", i - 1);
    if (fileExists(target)) unlink(target.text());
    // A missing source just leaves a gap. A failed rename returns before file logging is turned
    // on.
    if (fileExists(source) && rename(source.text(), target.text()) != 0) {
      VELK_LOG_ERROR(kLogDomain, "Unable to rename [%s] to [%s]: %s", source.text(), target.text(), strerror(errno));
      return;
    }
  }
  fileLogging = true;
}

// Returns 1 only when the whole record was written and the file closed, otherwise 0. Failures are
// reported on stderr, since a message to the logger could lead back here, and with the flag off
// the report is not repeated for each later message.
int FF_Gui::writeLogMessage(const char *logDomain, int level, const char *text) {
  if (!fileLogging || level > levelLimit) return 0;
  velk::BufferPtr record = velk::newBuffer(256);
  if (VELK_Logger_CreateLogMessage(logDomain, level, text, record.get()) < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to generate log message, turning off logging.\n");
    return 0;
  }
  if (VELK_Directory_GetPath(logFilePath.text(), VELK_PATH_FLAGS_NAMEISFILE) < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to get logfile, turning off logging.\n");
    return 0;
  }
  // Taken before the file is opened, and its holder lives past the close, so writers using the
  // same lock do not mix their records.
  velk::FSLockPtr lock(VELK_FSLock_new(logFilePath.text(), VELK_FSLOCK_TYPE_FILE));
  if (!lock || VELK_FSLock_Lock(lock.get(), 30) < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to lock logfile, turning off logging.\n");
    return 0;
  }
  // Owner-only from its creation on: the log may hold account data.
  int fd = open(logFilePath.text(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to open logfile, turning off logging.\n");
    return 0;
  }
  const char *bytes = VELK_Buffer_GetStart(record.get());
  size_t left = VELK_Buffer_GetUsedBytes(record.get());
  bool ok = true;
  // write() may take only part of the record, so the loop advances by what was written. An
  // interrupted call is repeated; a result of 0 counts as failure, as it would otherwise loop
  // forever.
  while (left > 0) {
    ssize_t n = write(fd, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes += n;
    left -= (size_t)n;
  }
  // close() stands first so that it also runs after a failed write; with the operands swapped the
  // descriptor would stay open. Its own result counts because a write error may show up only here.
  if (close(fd) != 0 || !ok) {
    fileLogging = false;
    fprintf(stderr, "Unable to close logfile, turning off logging.\n");
    return 0;
  }
  return 1;
}
