#pragma once
// The field that names an account of the book: the paths ("Assets/Bank") of every account
// in a completing combo, and a button that opens the account selection. A text names an
// account as getAccount says; completing a typed beginning to a path is the combo's work.
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_account.h>

#include "app/ff_tr.h"
#include "editors/ff_pickeredit.h"

// The refusal of a text that names no account (getAccount gives none).
constexpr const char *kFF_AccountTextNamesNone = FF_N_(
    "No account has this path or name. Type the path as the list shows it, a name only one account has, or "
    "choose the account with the button.");

class FF_AccountEdit : public FF_PickerEdit {
  FXX_DECLARE(FF_AccountEdit)
public:
  FF_AccountEdit(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);
  ~FF_AccountEdit() override;

  long onChgCombo(FXObject *, FXSelector, void *);
  long onFocusSelf(FXObject *, FXSelector, void *);

  // The frame, the text field and the button together.
  void enable() override;
  void disable() override;
  // The tool tip of the text field and of the button.
  void setTipText(const FXString &text);

  // Re-reads the open book's accounts; a failed read leaves tree and drop-down empty.
  void reloadList() override;
  // The account's path becomes the text; an id not in the list leaves the text unchanged.
  void setAccountId(uint32_t id);
  // The account the text names (BE_Account_Tree_FindByText: its whole path, the name of one
  // account, or the beginning of one path), the edit's own record; NULL for an empty text or
  // one that names no account or several.
  const BE_ACCOUNT *getAccount() const;
  // Its id; 0 when the text names none.
  uint32_t getAccountId() const;

protected:
  void runSelectDialog() override;

private:
  be::AccountTreePtr accountTree;
};
