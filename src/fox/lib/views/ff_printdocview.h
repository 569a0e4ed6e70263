#pragma once
// Print-document templates by category (the frame of views/ff_objectview.h without group
// buttons): "Add" makes an A4 template, lets the user edit it and writes it to a file of its
// own below "templates/printdocs" in the user data folder; "Edit" rewrites the template's
// file. Templates are not book objects: the view tells nobody and signals no table.
#include <widgora/foxclass.h>

#include <string>

#include <print/br_print_doc.h>

#include "views/ff_objectview.h"
#include "views/ff_printdoctree.h"

class FF_PrintDocView : public FF_ObjectView {
  FXX_DECLARE(FF_PrintDocView)
public:
  FF_PrintDocView(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Adds a copy of every template of list (the caller keeps it), without notification.
  void addPrintDocs(const BR_PRINT_DOC_LIST *list);
  // Adds a row for doc (the caller keeps its reference).
  void addDoc(BR_PRINT_DOC *doc, FXbool notify);
  void sortItems();
  // getPrintDocTree and getPrintDocs (a copy of every template shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_PrintDocTree, getPrintDocTree, BR_PRINT_DOC_LIST, PrintDocs, BR_PrintDoc)

  // The file a new template named name gets in folder: its name made safe as one file-name
  // component ("unnamed" for none), "-2", "-3" ... added until the name is free, ".db"; the
  // file is created empty (exclusively), so that no other template takes it → its path, or
  // empty when none could be created.
  static std::string reserveTemplateFile(const std::string &folder, const char *name);

  // Removing template files is not offered: the button stays disabled.
  FF_OBJECTVIEW_HANDLERS(onCmdAddDoc, onCmdEditDoc, onCmdDeleteDoc)

private:
  // Writes doc to path (through a temporary file and a rename) → 0, or the code after an
  // "IO Error" box.
  int writeDoc(const BR_PRINT_DOC *doc, const char *path);
  // Writes a new template to a file of its own in the user's template folder and names that
  // file in doc → 0, or the code after an "IO Error" box.
  int storeNewDoc(BR_PRINT_DOC *doc);
  // Shows doc (the caller keeps its reference) in a row of its own in place of replaced
  // (NULL: none), the only selected and the current one → 1.
  long showStoredDoc(BR_PRINT_DOC *doc, FXFoldingItem *replaced);
};
