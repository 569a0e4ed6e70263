// The gallery of the FOX layers' widgets and dialogs.
//   gallery                      shows every page in one window
//   gallery --screenshots DIR    writes DIR/<page>.png for every page and dialog
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <velkano/gui.h>
#include <velkano/logger.h>
#include <velkgui/fox16_dialogs.h>
#include <velkgui/fox16_gui.h>
#include <velkgui/fox16_runner.h>
#include <widgora/app.h>
#include <widgora/theme.h>
#include <widgora/tooltip.h>

#include "gallery_pages.h"
#include "guitest.h"

namespace {

// Counts the pictures that could not be written. A failed picture does not stop the run; main
// turns any count above zero into exit status 1.
int failures = 0;

// Prints a path to stdout after its picture was written, and an error to stderr otherwise, so
// stdout lists just the files made. The name becomes the file name, so two pictures of one run
// must not share a name.
void save(FXWindow *w, const std::string &dir, const std::string &name) {
  std::string path = dir + "/" + name + ".png";
  if (guitest::savePicture(w, path))
    std::printf("%s\n", path.c_str());
  else {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failures++;
  }
}

// Builds each dialog in a block of its own, so its destructor has run before the next dialog is
// built and before the owner is deleted. The dialogs are shown and pictured, not run, so nothing
// here waits for an answer.
void shootDialogs(const std::string &dir) {
  FXMainWindow *owner = guitest::newWindow("owner", 10, 10);
  {
    FOX16_MessageDialog dlg(owner, VELK_GUI_MSG_FLAGS_TYPE_WARN | VELK_GUI_MSG_FLAGS_CONFIRM_B1, "Delete Transaction",
                            "Do you really want to delete the transaction\n\"Rent March\" of 750.00 EUR?", "Delete",
                            "Keep", nullptr);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-message");
  }
  {
    FOX16_PasswordDialog dlg(owner, "Enter PIN", "Please enter the PIN for user 4711 at Sample Savings Bank.", true,
                             false, true, 4, 16);
    // Filled in before the dialog is shown, so that the picture has a field with content.
    dlg.getField()->setText("12345");
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-password");
  }
  {
    // The 8 in the message and the 8 among the arguments belong together; change both or neither.
    FOX16_PasswordDialog dlg(owner, "Password Store",
                             "Please choose a master password for the password store (at least 8 characters).\n"
                             "It protects the PINs you let the program keep.",
                             true, true, false, 8, 129);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-password-new");
  }
  {
    FOX16_PasswordDialog dlg(owner, "Password Store",
                             "The master password was wrong.\n"
                             "Please enter the master password of the password store again.",
                             true, false, false, 4, 129);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-password-wrong-master");
  }
  {
    FOX16_MessageDialog dlg(owner, VELK_GUI_MSG_FLAGS_TYPE_ERROR, "Password Store",
                            "The PIN could not be kept in the password store:\nthe master password was wrong.\n"
                            "A PIN kept there before will not be used; the PIN will be asked next time.",
                            "Ok", nullptr, nullptr);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-pin-not-kept");
  }
  {
    FOX16_MessageDialog dlg(owner, VELK_GUI_MSG_FLAGS_TYPE_ERROR, "Password Store",
                            "The password store is not used in this session:\nthe master password was wrong three "
                            "times, or the store cannot be read.\nPINs are asked and not kept until the program is "
                            "started again.",
                            "Ok", nullptr, nullptr);
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-password-store-given-up");
  }
  {
    // Gets its progress and log before it is shown. 45 of 120 puts the bar at 37.5 percent, and
    // the three log lines take one level each, so the picture shows notice, warning and error side
    // by side.
    FOX16_ProgressDialog dlg(owner,
                             VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_SHOW_PROGRESS | VELK_GUI_PROGRESS_ALLOW_ABORT,
                             "Importing Statements", "Reading march.csv", 120);
    dlg.setProgress(45);
    dlg.addLog(VELK_LoggerLevel_Notice, "45 statements read");
    dlg.addLog(VELK_LoggerLevel_Warning, "Statement 12: no account matches IBAN DE00 0000 0000");
    dlg.addLog(VELK_LoggerLevel_Error, "Line 46: amount \"12,5,0\" is not a number");
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-progress");
  }
  {
    // This dialog is described as a tree of named widgets and handed to a runner. Pages have no
    // parent, and fields name their page by id, so "p1" is added before the fields that refer to
    // it.
    VELK_DIALOG *d = VELK_Dialog_new("setup");
    VELK_Dialog_SetFlags(d, VELK_DIALOG_FLAGS_WIZARD);
    VELK_Dialog_SetWidgetText(d, "", "Bank Account Setup");
    VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "p1", "Your Bank", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_Label, "l1", "Bank code:", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_TextField, "code", "10020030", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_Label, "l2", "User id:", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_TextField, "user", "4711", 0);
    VELK_Dialog_AddWidget(d, "p1", VELK_DialogWidget_CheckBox, "save", "Keep the PIN in the password store", 0);
    VELK_Dialog_AddWidget(d, nullptr, VELK_DialogWidget_Page, "p2", "Confirmation", 0);
    FOX16_DialogRunner dlg(owner, d);
    dlg.toWidgets();
    guitest::showWindow(&dlg);
    save(&dlg, dir, "dialog-runner");
    dlg.hide();
    VELK_Dialog_free(d);
  }
  // Goes last, since every dialog above was built with this window as its owner.
  delete owner;
}

}  // namespace

// Picture mode needs exactly two arguments with --screenshots first. Anything else, such as
// --screenshots without a folder or with an empty one, leaves dir empty and opens the window
// instead.
int main(int argc, char **argv) {
  std::string dir;
  if (argc == 3 && std::strcmp(argv[1], "--screenshots") == 0) dir = argv[2];
  // Fetched before either mode builds a window, because FOX widgets need an existing application
  // object.
  FXApp *app = guitest::app();
  if (!dir.empty()) {
    for (const auto &page : galleryPages()) {
      FXMainWindow *win = guitest::newWindow(page.name.c_str(), 820, 520);
      auto *frame = new FXVerticalFrame(win, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 6, 6, 6, 6);
      page.build(frame);
      guitest::showWindow(win);
      save(win, dir, page.name);
      // The menu page leaves containers and actions in lists that outlive its builder. They are
      // emptied while the window still exists, and the next page starts with empty lists.
      galleryRelease();
      // Deletes the frame and the page's widgets too, since a FOX window deletes its children.
      delete win;
    }
    shootDialogs(dir);
    return failures ? 1 : 0;
  }
  auto *win = new FXMainWindow(app, "Brindor widget gallery", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
  auto *book = new FXTabBook(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  // FXTabBook takes its children in pairs, a tab item and then its content. The frame must
  // therefore follow its tab directly; a further child in between would shift every later pair.
  for (const auto &page : galleryPages()) {
    new ThemeTabItem(book, page.name.c_str());
    auto *frame = new FXVerticalFrame(book, FXuint(FRAME_RAISED) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    page.build(frame);
  }
  // Comes after all pages are built, because create() also realizes the children that exist by
  // then.
  win->create();
  win->show(PLACEMENT_SCREEN);
  int rv = app->run();
  galleryRelease();
  return rv;
}
