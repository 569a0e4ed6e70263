#include <app/ff_menucommand.h>

#include <app/ff_tr.h>

FXMenuCommand *ffMenuCommand(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool enabled) {
  auto *command = new FXMenuCommand(pane, FF_Tr(key), nullptr, target, id);
  if (!enabled) command->disable();
  return command;
}

FXMenuCheck *ffMenuCheck(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool checked) {
  auto *check = new FXMenuCheck(pane, FF_Tr(key), target, id);
  check->setCheck(checked);
  return check;
}

FXMenuCascade *ffMenuCascade(FXComposite *pane, const char *key, FXPopup *sub) {
  return new FXMenuCascade(pane, FF_Tr(key), nullptr, sub);
}

void ffMenuSeparator(FXComposite *pane) { new FXMenuSeparator(pane); }
