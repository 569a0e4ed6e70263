#pragma once
// Print-document templates in one folder per category (made when its first template arrives),
// with the template's name as the only column. Each row holds a reference of its own on its
// template; the folders own the groups the tree makes for them.
#include <fx.h>
#include <widgora/foxclass.h>

#include <print/br_print_doc.h>

#include "views/ff_grouptree.h"

class FF_PrintDocTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_PrintDocTreeItem)
public:
  // Takes a reference on doc.
  FF_PrintDocTreeItem(BR_PRINT_DOC *doc, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_PrintDocTreeItem() override;

  // Sets the label to the template's name.
  void updateText();
  BR_PRINT_DOC *getDoc() const { return doc.get(); }

private:
  br::PrintDocPtr doc;
};

class FF_PrintDocTree : public FF_GroupTree {
  FXX_DECLARE(FF_PrintDocTree)
public:
  FF_PrintDocTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                  FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_PrintDocTree() override;

  // Appends a row for doc under the folder of its category (compared without regard to case;
  // made at the root when missing), at the root without category; the caller keeps its
  // reference. notify is passed on to the toolkit's appendItem.
  void addDoc(BR_PRINT_DOC *doc, FXbool notify);

  // findDocItemById, getCurrentDoc, getFirstSelectedDoc, selectDoc, makeDocVisible and
  // getSelectedDocs (pointers; the rows keep their references): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_PrintDocTreeItem, getDoc, BR_PRINT_DOC, BR_PRINT_DOC_LIST2, BR_PrintDoc)
  FF_GROUPTREE_LOOKUPS(Doc, DocItem)
  FF_GROUPTREE_SELECTED(Docs)

  // The first row whose template has a category and a name equal to the two texts without
  // regard to case; both texts must be given.
  FF_PrintDocTreeItem *findDocItem(const char *category, const char *name) const;
  FF_PrintDocTreeItem *findDocItemByName(const char *name) const;
  // Row state only: no repaint, no message.
  void selectDocByName(const char *category, const char *name, FXbool on);
  void makeDocVisibleByName(const char *category, const char *name);
};
