/*
 * Passes the menu arguments on to FXMenuCommand and keeps the object as a bare pointer, which the
 * destructor clears without freeing.
 */
#include <modules/shell/ff_objectmenucommand.h>

FF_ObjectMenuCommand::FF_ObjectMenuCommand(void *object, FXComposite *pane, const FXString &text, FXIcon *icon,
                                           FXObject *target, FXSelector selector, FXuint opts)
    : FXMenuCommand(pane, text, icon, target, selector, opts), object(object) {}

FF_ObjectMenuCommand::~FF_ObjectMenuCommand() { object = nullptr; }
