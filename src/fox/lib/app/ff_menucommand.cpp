/*
 * Builds menu entries whose label is the translation of a key, so callers pass keys and not
 * finished text. The two entry classes add no message handling to the toolkit's; their
 * constructors are private and reached through the friend functions here.
 */
#include <app/ff_menucommand.h>

#include <app/ff_tr.h>

FXIMPLEMENT(FF_MenuCommand, FXMenuCommand, nullptr, 0)

FF_MenuCommand::FF_MenuCommand(FXComposite *pane, const FXString &text, FXObject *target, FXSelector id)
    : FXMenuCommand(pane, text, nullptr, target, id) {}

FXIMPLEMENT(FF_MenuCheck, FXMenuCheck, nullptr, 0)

FF_MenuCheck::FF_MenuCheck(FXComposite *pane, const FXString &text, FXObject *target, FXSelector id)
    : FXMenuCheck(pane, text, target, id) {}

FF_MenuCommand *ffMenuCommand(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool enabled) {
  // The new entry becomes a child of pane, which deletes it; callers must not.
  auto *command = new FF_MenuCommand(pane, FF_Tr(key), target, id);
  if (!enabled) command->disable();
  return command;
}

FF_MenuCheck *ffMenuCheck(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool checked) {
  auto *check = new FF_MenuCheck(pane, FF_Tr(key), target, id);
  // Set explicitly, since the constructor takes no check state.
  check->setCheck(checked);
  return check;
}

FXWindow *ffMenuCascade(FXComposite *pane, const char *key, FXPopup *sub) {
  return new FXMenuCascade(pane, FF_Tr(key), nullptr, sub);
}

void ffMenuSeparator(FXComposite *pane) { new FXMenuSeparator(pane); }
