/*
 * Hands the menu data to the FOX base class and keeps just the statement pointer itself.
 */
#include <modules/ff_statementmenucommand.h>

FF_StatementMenuCommand::FF_StatementMenuCommand(BE_STATEMENT *statement, FXComposite *pane, const FXString &text,
                                                 FXIcon *icon, FXObject *target, FXSelector selector, FXuint opts)
    : FXMenuCommand(pane, text, icon, target, selector, opts), statement(statement) {}
