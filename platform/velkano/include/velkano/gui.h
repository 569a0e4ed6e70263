#pragma once
// The abstract GUI: every dialogue of the libraries (messages, questions, passwords,
// progress displays, dialogs, printing, certificates, the log) goes through the GUI that
// is installed with VELK_Gui_SetGui. A GUI is a set of function slots that an
// implementation fills (the console GUI here, a toolkit GUI elsewhere); the
// implementation keeps its own data as keyed data of the GUI.
//
// Secrets (PINs, TANs, passwords) handed through these functions are never logged.
#include <cstdint>

#include <velkano/inherit.h>

typedef struct VELK_GUI VELK_GUI;
typedef struct VELK_DIALOG VELK_DIALOG;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// GUI flags.
// Non-critical questions are answered with their confirmative answer; security questions
// (certificates, dangerous actions) are never answered this way and are refused.
#define VELK_GUI_FLAGS_NONINTERACTIVE 0x00000001u

// Message box flags: the type (bits 0-2), the confirmative button (bits 3-4, 0 = button 1),
// and the severity (a dangerous question is critical).
#define VELK_GUI_MSG_FLAGS_TYPE_MASK 0x00000007u
#define VELK_GUI_MSG_FLAGS_TYPE_INFO 0x00000000u
#define VELK_GUI_MSG_FLAGS_TYPE_WARN 0x00000001u
#define VELK_GUI_MSG_FLAGS_TYPE_ERROR 0x00000002u
#define VELK_GUI_MSG_FLAGS_CONFIRM_MASK 0x00000018u
#define VELK_GUI_MSG_FLAGS_CONFIRM_B1 0x00000008u
#define VELK_GUI_MSG_FLAGS_CONFIRM_B2 0x00000010u
#define VELK_GUI_MSG_FLAGS_CONFIRM_B3 0x00000018u
#define VELK_GUI_MSG_FLAGS_SEVERITY_DANGEROUS 0x00000080u

// Input flags (also of VELK_Gui_GetPassword).
#define VELK_GUI_INPUT_FLAGS_CONFIRM 0x00000001u  // ask twice and compare (a new secret)
#define VELK_GUI_INPUT_FLAGS_SHOW 0x00000002u     // the input is no secret: echo it
// Ask the user: never answered from nor kept in the password group or a password store
// (the master password of a password store).
#define VELK_GUI_INPUT_FLAGS_NOCACHE 0x00000004u

// Password methods: the high 16 bits name the family.
typedef uint32_t VELK_GUI_PASSWORD_METHOD;
#define VELK_Gui_PasswordMethod_Unknown 0x00000000u
#define VELK_Gui_PasswordMethod_Mask 0xffff0000u
#define VELK_Gui_PasswordMethod_Text 0x00010000u
#define VELK_Gui_PasswordMethod_OpticalHHD 0x00020000u

// Password status values of VELK_Gui_SetPasswordStatus.
typedef enum {
  VELK_Gui_PasswordStatus_Ok = 0,     // used and accepted
  VELK_Gui_PasswordStatus_Bad = 1,    // refused: forget it
  VELK_Gui_PasswordStatus_Remove = 4  // forget it (no token: forget every cached secret)
} VELK_GUI_PASSWORD_STATUS;

// Progress flags.
#define VELK_GUI_PROGRESS_DELAY 0x00000001u            // show only after a moment
#define VELK_GUI_PROGRESS_KEEP_OPEN 0x00000002u        // stay open at the end until closed
#define VELK_GUI_PROGRESS_SHOW_LOG 0x00000004u         // show the log
#define VELK_GUI_PROGRESS_SHOW_PROGRESS 0x00000010u    // show a progress bar
#define VELK_GUI_PROGRESS_ALLOW_ABORT 0x00000020u      // offer abort
#define VELK_GUI_PROGRESS_ALWAYS_SHOW_LOG 0x00000040u  // always show the log
// Progress value meaning "one more step" (callers also pass it as -2).
#define VELK_GUI_PROGRESS_ONE ((uint64_t)0xfffffffeu)

// Certificate shown to the user by VELK_Gui_CheckCert.
typedef struct {
  const char *subject;
  const char *issuer;
  const char *fingerprint;  // SHA-256 in hexadecimal
  const char *validFrom;
  const char *validUntil;
  const char *statusText;   // why it needs a decision ("unknown issuer", ...)
} VELK_GUI_CERTINFO;

// Slots an implementation fills. Every slot receives the GUI it belongs to.
typedef int (*VELK_GUI_MESSAGEBOX_FN)(VELK_GUI *gui, uint32_t flags, const char *title,
                                      const char *text, const char *b1, const char *b2,
                                      const char *b3, uint32_t guiid);
typedef int (*VELK_GUI_INPUTBOX_FN)(VELK_GUI *gui, uint32_t flags, const char *title,
                                    const char *text, char *buffer, int minLen, int maxLen,
                                    uint32_t guiid);
typedef uint32_t (*VELK_GUI_PROGRESS_START_FN)(VELK_GUI *gui, uint32_t flags, const char *title,
                                               const char *text, uint64_t total, uint32_t parentId);
typedef int (*VELK_GUI_PROGRESS_ADVANCE_FN)(VELK_GUI *gui, uint32_t id, uint64_t progress);
typedef int (*VELK_GUI_PROGRESS_LOG_FN)(VELK_GUI *gui, uint32_t id, int level, const char *text);
typedef int (*VELK_GUI_PROGRESS_END_FN)(VELK_GUI *gui, uint32_t id);
typedef int (*VELK_GUI_PRINT_FN)(VELK_GUI *gui, const char *docTitle, const char *docType,
                                 const char *descr, const char *text, uint32_t guiid);
typedef int (*VELK_GUI_GETPASSWORD_FN)(VELK_GUI *gui, uint32_t flags, const char *token,
                                       const char *title, const char *text, char *buffer,
                                       int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId,
                                       VELK_DB_NODE *methodParams, uint32_t guiid);
typedef int (*VELK_GUI_SETPASSWORDSTATUS_FN)(VELK_GUI *gui, const char *token, const char *pin,
                                             VELK_GUI_PASSWORD_STATUS status, uint32_t guiid);
typedef int (*VELK_GUI_CHECKCERT_FN)(VELK_GUI *gui, const VELK_GUI_CERTINFO *cert,
                                     uint32_t guiid);
typedef int (*VELK_GUI_LOG_HOOK_FN)(VELK_GUI *gui, const char *logDomain, int level,
                                    const char *text);
typedef int (*VELK_GUI_EXEC_DIALOG_FN)(VELK_GUI *gui, VELK_DIALOG *dlg, uint32_t guiid);

// A GUI with no slot filled.
VELK_GUI *VELK_Gui_new(void);
// Uninstalls the GUI when it is installed, releases its keyed data and password group.
void VELK_Gui_free(VELK_GUI *gui);
VELK_INHERIT_FUNCTION_DEFS(VELK_GUI);

// Slot setters; each returns the previous function.
VELK_GUI_MESSAGEBOX_FN VELK_Gui_SetMessageBoxFn(VELK_GUI *gui, VELK_GUI_MESSAGEBOX_FN f);
VELK_GUI_INPUTBOX_FN VELK_Gui_SetInputBoxFn(VELK_GUI *gui, VELK_GUI_INPUTBOX_FN f);
VELK_GUI_PROGRESS_START_FN VELK_Gui_SetProgressStartFn(VELK_GUI *gui, VELK_GUI_PROGRESS_START_FN f);
VELK_GUI_PROGRESS_ADVANCE_FN VELK_Gui_SetProgressAdvanceFn(VELK_GUI *gui,
                                                           VELK_GUI_PROGRESS_ADVANCE_FN f);
VELK_GUI_PROGRESS_LOG_FN VELK_Gui_SetProgressLogFn(VELK_GUI *gui, VELK_GUI_PROGRESS_LOG_FN f);
VELK_GUI_PROGRESS_END_FN VELK_Gui_SetProgressEndFn(VELK_GUI *gui, VELK_GUI_PROGRESS_END_FN f);
VELK_GUI_PRINT_FN VELK_Gui_SetPrintFn(VELK_GUI *gui, VELK_GUI_PRINT_FN f);
VELK_GUI_GETPASSWORD_FN VELK_Gui_SetGetPasswordFn(VELK_GUI *gui, VELK_GUI_GETPASSWORD_FN f);
VELK_GUI_SETPASSWORDSTATUS_FN VELK_Gui_SetSetPasswordStatusFn(VELK_GUI *gui,
                                                              VELK_GUI_SETPASSWORDSTATUS_FN f);
VELK_GUI_CHECKCERT_FN VELK_Gui_SetCheckCertFn(VELK_GUI *gui, VELK_GUI_CHECKCERT_FN f);
// The log slot receives every logger message (all domains and levels) while the GUI is
// installed.
VELK_GUI_LOG_HOOK_FN VELK_Gui_SetLogHookFn(VELK_GUI *gui, VELK_GUI_LOG_HOOK_FN f);
VELK_GUI_EXEC_DIALOG_FN VELK_Gui_SetExecDialogFn(VELK_GUI *gui, VELK_GUI_EXEC_DIALOG_FN f);

// Installs gui (NULL removes the installed one).
void VELK_Gui_SetGui(VELK_GUI *gui);
// The installed GUI or NULL.
VELK_GUI *VELK_Gui_GetGui(void);

uint32_t VELK_Gui_GetFlags(const VELK_GUI *gui);
void VELK_Gui_SetFlags(VELK_GUI *gui, uint32_t flags);
void VELK_Gui_AddFlags(VELK_GUI *gui, uint32_t flags);
void VELK_Gui_SubFlags(VELK_GUI *gui, uint32_t flags);

// Character set of the GUI's output (texts arrive as UTF-8 and are converted); NULL or
// "UTF-8" writes them unchanged. → 0, or VELK_ERROR_INVALID when the set is unknown.
int VELK_Gui_SetCharSet(VELK_GUI *gui, const char *charSet);
const char *VELK_Gui_GetCharSet(const VELK_GUI *gui);

// Password group: password requests are first answered from its text variable named by
// the request's token. The GUI takes the group over (NULL drops it). persistent 0: a
// cache that keeps secrets entered during the run and is emptied by
// VELK_Gui_PasswordStatus_Remove; persistent 1: a fixed set (a PIN file), only read.
// A secret reported bad is removed in both cases.
void VELK_Gui_SetPasswordDb(VELK_GUI *gui, VELK_DB_NODE *group, int persistent);
VELK_DB_NODE *VELK_Gui_GetPasswordDb(const VELK_GUI *gui);

// Calls to the installed GUI. Without one, messages and errors go to the log, questions
// fail with VELK_ERROR_NOT_AVAILABLE and progress calls do nothing.

// → the number of the button chosen (1-3), or negative.
int VELK_Gui_MessageBox(uint32_t flags, const char *title, const char *text, const char *b1,
                        const char *b2, const char *b3, uint32_t guiid);
// buffer (maxLen bytes) receives a NUL-terminated text of minLen to maxLen-1 bytes.
int VELK_Gui_InputBox(uint32_t flags, const char *title, const char *text, char *buffer,
                      int minLen, int maxLen, uint32_t guiid);
// An error message box with one button; format is printf-style.
int VELK_Gui_ShowError(const char *title, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// buffer (maxLen bytes) receives a NUL-terminated secret of minLen to maxLen-1 bytes.
// → 0, VELK_ERROR_USER_ABORTED cancelled, VELK_ERROR_INVALID invalid method, other negatives.
int VELK_Gui_GetPassword(uint32_t flags, const char *token, const char *title, const char *text,
                         char *buffer, int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId,
                         VELK_DB_NODE *methodParams, uint32_t guiid);
int VELK_Gui_SetPasswordStatus(const char *token, const char *pin, int status, uint32_t guiid);

// Progress displays. Id 0 addresses the innermost open one; with none open, Log writes to
// the log and the other calls do nothing.
// → the id of the new display (non-zero), 0 when there is no GUI with progress displays.
uint32_t VELK_Gui_ProgressStart(uint32_t flags, const char *title, const char *text, uint64_t total,
                                uint32_t parentId);
// → 0, or VELK_ERROR_USER_ABORTED when the user aborted.
int VELK_Gui_ProgressAdvance(uint32_t id, uint64_t progress);
int VELK_Gui_ProgressLog(uint32_t id, int level, const char *text);
int VELK_Gui_ProgressLog2(uint32_t id, int level, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
int VELK_Gui_ProgressEnd(uint32_t id);

int VELK_Gui_Print(const char *docTitle, const char *docType, const char *descr, const char *text,
                   uint32_t guiid);
// → 0 when the user accepted the certificate, negative otherwise. Never answered without
// the user.
int VELK_Gui_CheckCert(const VELK_GUI_CERTINFO *cert, uint32_t guiid);
// Runs dlg modally: non-zero when the user finished it, 0 when cancelled, negative on
// failure (VELK_ERROR_NOT_AVAILABLE without a GUI that runs dialogs).
int VELK_Gui_ExecDialog(VELK_DIALOG *dlg, uint32_t guiid);

// Dialog descriptions made by a library and run by the installed GUI. Widgets are named;
// the empty name "" stands for the dialog itself (its text is the title).
VELK_DIALOG *VELK_Dialog_new(const char *dialogName);
void VELK_Dialog_free(VELK_DIALOG *dlg);
const char *VELK_Dialog_GetName(const VELK_DIALOG *dlg);
int VELK_Dialog_SetWidgetText(VELK_DIALOG *dlg, const char *widgetName, const char *text);
// Text of a widget, NULL when none was set.
const char *VELK_Dialog_GetWidgetText(const VELK_DIALOG *dlg, const char *widgetName);

// The widgets of a description, as a tree below the dialog ("" or NULL as parent). A
// wizard (VELK_DIALOG_FLAGS_WIZARD) shows its Page children one at a time with Back,
// Next and Finish; other dialogs show them as tabs. Widget names are unique.
typedef enum {
  VELK_DialogWidget_Label = 1,
  VELK_DialogWidget_TextField,     // flags VELK_DIALOG_WIDGET_FLAGS_PASSWORD: no echo
  VELK_DialogWidget_ComboBox,      // value: the index of the chosen entry
  VELK_DialogWidget_CheckBox,      // value: 0 or 1
  VELK_DialogWidget_PushButton,    // sends VELK_DialogSignal_Activated
  VELK_DialogWidget_Page,          // a page (with its text as title)
  VELK_DialogWidget_HBox,
  VELK_DialogWidget_VBox
} VELK_DIALOG_WIDGET_TYPE;

#define VELK_DIALOG_FLAGS_WIZARD 0x00000001u
#define VELK_DIALOG_WIDGET_FLAGS_PASSWORD 0x00000001u
#define VELK_DIALOG_WIDGET_FLAGS_DISABLED 0x00000002u

// Signals a running dialog sends to the description's handler.
typedef enum {
  VELK_DialogSignal_Init = 1,      // the dialog is shown (sender "")
  VELK_DialogSignal_Activated,     // a push button was pressed
  VELK_DialogSignal_ValueChanged,  // a text, check box or combo box changed
  VELK_DialogSignal_Next,          // leaving a page forwards (sender: the page); refuse with <0
  VELK_DialogSignal_Finish,        // the user finishes the dialog; refuse with <0
  VELK_DialogSignal_Abort          // the user cancels
} VELK_DIALOG_SIGNAL;
// → 0 to go on, negative to refuse (Next and Finish stay on the page).
typedef int (*VELK_DIALOG_SIGNAL_FN)(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL signal, const char *sender);

// → 0, VELK_ERROR_FOUND when the name is used, VELK_ERROR_NOT_FOUND when the parent is unknown,
// VELK_ERROR_INVALID for a bad type.
int VELK_Dialog_AddWidget(VELK_DIALOG *dlg, const char *parentName, VELK_DIALOG_WIDGET_TYPE type,
                          const char *name, const char *text, uint32_t flags);
// Adds an entry to a combo box.
int VELK_Dialog_AddWidgetChoice(VELK_DIALOG *dlg, const char *widgetName, const char *choice);
// Removes every entry of a combo box (to fill it anew).
int VELK_Dialog_ClearWidgetChoices(VELK_DIALOG *dlg, const char *widgetName);
int VELK_Dialog_SetWidgetValue(VELK_DIALOG *dlg, const char *widgetName, int value);
// The value of a widget, def when unknown.
int VELK_Dialog_GetWidgetValue(const VELK_DIALOG *dlg, const char *widgetName, int def);
int VELK_Dialog_SetWidgetEnabled(VELK_DIALOG *dlg, const char *widgetName, int enabled);
int VELK_Dialog_GetWidgetEnabled(const VELK_DIALOG *dlg, const char *widgetName);
void VELK_Dialog_SetFlags(VELK_DIALOG *dlg, uint32_t flags);
uint32_t VELK_Dialog_GetFlags(const VELK_DIALOG *dlg);
void VELK_Dialog_SetSignalHandler(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL_FN fn);
// Calls the handler → its answer, 0 without one.
int VELK_Dialog_EmitSignal(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL signal, const char *sender);
// The library's own data of a dialog (not freed by the dialog).
void *VELK_Dialog_GetUserData(const VELK_DIALOG *dlg);
// The library's own data, released with freeFn when the dialog is freed or the data replaced.
void VELK_Dialog_SetOwnedUserData(VELK_DIALOG *dlg, void *data, void (*freeFn)(void *));

// Walking the widget tree: the first child of parent ("" or NULL: the dialog), the next
// sibling; NULL at the end. A widget is named by its name.
const char *VELK_Dialog_GetFirstChild(const VELK_DIALOG *dlg, const char *parentName);
const char *VELK_Dialog_GetNextSibling(const VELK_DIALOG *dlg, const char *widgetName);
VELK_DIALOG_WIDGET_TYPE VELK_Dialog_GetWidgetType(const VELK_DIALOG *dlg, const char *widgetName);
uint32_t VELK_Dialog_GetWidgetFlags(const VELK_DIALOG *dlg, const char *widgetName);
int VELK_Dialog_GetChoiceCount(const VELK_DIALOG *dlg, const char *widgetName);
const char *VELK_Dialog_GetChoice(const VELK_DIALOG *dlg, const char *widgetName, int index);

// The console GUI: messages and progress on standard error, questions and secrets read
// from the terminal (/dev/tty; secrets without echo). Free it with VELK_Gui_free.
VELK_GUI *VELK_Gui_CGui_new(void);
