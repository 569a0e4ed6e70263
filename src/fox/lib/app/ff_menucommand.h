#pragma once
// The entries of pop-up menus (commands, check entries, submenus, separators), the way every menu of the
// program makes them. The toolkit's entry classes are poisoned in the rest of the GUI code
// (app/ff_poisonednames.h); a command or check entry is known there by the types below, which only the
// functions below make.
#include <fx.h>
#include <widgora/foxclass.h>

class FF_MenuCommand;
class FF_MenuCheck;

// A command with the translated text of key, sent to target with id; disabled unless enabled.
FF_MenuCommand *ffMenuCommand(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool enabled = true);
// An entry with a check mark (set when checked), the translated text of key, sent to target with id.
FF_MenuCheck *ffMenuCheck(FXComposite *pane, const char *key, FXObject *target, FXSelector id, bool checked);
// A submenu entry on pane opening sub: the text of key translated with FF_Tr.
FXWindow *ffMenuCascade(FXComposite *pane, const char *key, FXPopup *sub);
// A separating line on pane.
void ffMenuSeparator(FXComposite *pane);

// A menu command made by ffMenuCommand.
class FF_MenuCommand final : public FXMenuCommand {
  FXX_DECLARE(FF_MenuCommand)
public:
  // Nothing beyond the toolkit's entry: the type tells who made it.

private:
  friend FF_MenuCommand *ffMenuCommand(FXComposite *, const char *, FXObject *, FXSelector, bool);
  FF_MenuCommand(FXComposite *pane, const FXString &text, FXObject *target, FXSelector id);
};

// A check entry made by ffMenuCheck.
class FF_MenuCheck final : public FXMenuCheck {
  FXX_DECLARE(FF_MenuCheck)
public:
  // Nothing beyond the toolkit's entry: the type tells who made it.

private:
  friend FF_MenuCheck *ffMenuCheck(FXComposite *, const char *, FXObject *, FXSelector, bool);
  FF_MenuCheck(FXComposite *pane, const FXString &text, FXObject *target, FXSelector id);
};
