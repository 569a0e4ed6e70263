#pragma once
// A popup-menu entry that carries the bank statement it acts on, so that the handler of its
// command asks the entry for the statement. The statement stays the menu owner's and must
// outlive the menu.
#include <fx.h>

typedef struct BE_STATEMENT BE_STATEMENT;

class FF_StatementMenuCommand : public FXMenuCommand {
public:
  FF_StatementMenuCommand(BE_STATEMENT *statement, FXComposite *pane, const FXString &text, FXIcon *icon = nullptr,
                          FXObject *target = nullptr, FXSelector selector = 0, FXuint opts = 0);

  BE_STATEMENT *getStatement() const { return statement; }

private:
  BE_STATEMENT *statement = nullptr;
};
