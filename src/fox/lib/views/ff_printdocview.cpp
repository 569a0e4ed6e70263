/*
 * Edits document templates and keeps each in a file. A new template is generated, edited, written
 * to a newly reserved file and then shown; an existing one is edited as a copy, written over its
 * file and then shown in place of the old row. Rows change only after a successful write. Negative
 * codes from the writing methods become the answer that brings the dialog back with its input.
 */
#include "views/ff_printdocview.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <engine/be_engine.h>
#include <print/br_print.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include "views/ff_objectviewops.h"

namespace {

using PrintDocRows = FF_PrintDocTree::Rows;

constexpr FF_ObjectViewKind kPrintDocKind = {
    .addObjectText = FF_N_("Add"),
    .editObjectText = FF_N_("Edit"),
    .deleteObjectText = FF_N_("Delete"),
    .modifiedLog = "Modified doc",
    .addTitle = FF_N_("Add a Document Template"),
    .editTitle = FF_N_("Edit Existing Document Template"),
    .notes = 0,
};

// Dots per inch of a new template.
constexpr double kTemplateDpi = 300;

// The answer of ffEditUntilStored for a template file written with rv: a failure was shown
// ("IO Error") and the dialog comes back with what was typed.
long fileStoreAnswer(int rv) { return rv < 0 ? FF_VIEW_STORE_KEEP_INPUT : FF_VIEW_STORED; }

}  // namespace

// Without the group entries, since categories here are plain folders made by the tree and not
// stored groups.
FXDEFMAP(FF_PrintDocView) FF_PrintDocViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_PrintDocView, onCmdAddDoc, onCmdEditDoc, onCmdDeleteDoc),
};

FXIMPLEMENT(FF_PrintDocView, FXHorizontalFrame, FF_PrintDocViewMap, ARRAYNUMBER(FF_PrintDocViewMap))

FF_PrintDocView::FF_PrintDocView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kPrintDocKind, ffMakeTree<FF_PrintDocTree>, p, opts, x, y, w, h,
                    kTreeOptions | FOLDINGLIST_BROWSESELECT) {}

// Adds to the rows already shown without clearing them; a null list changes nothing.
void FF_PrintDocView::addPrintDocs(const BR_PRINT_DOC_LIST *list) {
  if (!list) return;
  for (BR_PRINT_DOC *d = BR_PrintDoc_List_First(list); d; d = BR_PrintDoc_List_Next(d)) {
    // The holder gives up its reference at the end of each pass, and the row's own then keeps the
    // copy alive.
    br::PrintDocPtr copy(BR_PrintDoc_dup(d));
    getPrintDocTree()->addDoc(copy.get(), FALSE);
  }
}

void FF_PrintDocView::addDoc(BR_PRINT_DOC *doc, FXbool notify) { getPrintDocTree()->addDoc(doc, notify); }

void FF_PrintDocView::sortItems() { tree->sortItems(); }

std::string FF_PrintDocView::reserveTemplateFile(const std::string &folder, const char *name) {
  velk::BufferPtr escaped(VELK_Buffer_new(nullptr, 256, 0, 1));
  if (!name || !*name || VELK_Text_EscapeToBuffer(name, escaped.get()) < 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No name");
    // Drops whatever a failed escape left in the buffer, so that the fallback name stands alone.
    VELK_Buffer_Reset(escaped.get());
    VELK_Buffer_AppendString(escaped.get(), "unnamed");
  }
  const std::string base = folder + "/" + VELK_Buffer_GetStart(escaped.get());
  // For a base of "Letter" the tries are "Letter.db", "Letter-2.db" and so on up to
  // "Letter-9999.db"; if all are taken the result is empty.
  for (int n = 1; n < 10000; n++) {
    std::string path = base;
    if (n > 1) {
      path += '-';
      path += std::to_string(n);
    }
    path += ".db";
    // O_EXCL makes the test for a free name and the creation one step, so two programs cannot both
    // get the same path. The file is readable and writable by its owner only.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return path;
    }
    // Only a taken name is worth another number; an error such as a missing permission ends the
    // search at once.
    if (errno != EEXIST) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to create [%s] (%d)", path.c_str(), errno);
      return std::string();
    }
  }
  return std::string();
}

int FF_PrintDocView::writeDoc(const BR_PRINT_DOC *doc, const char *path) {
  velk::DbNodePtr db(VELK_DB_Group_new("doc"));
  int rv = BR_PrintDoc_toDb(doc, db.get());
  // Skipped when the conversion failed, so a half-converted template never replaces the file; both
  // failures end in the same error box.
  if (rv >= 0) rv = VELK_DB_WriteFile(db.get(), path, VELK_DB_FLAGS_DEFAULT);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to write the print document file [%s] (%d)", path, rv);
    FF_ShowErrorBox(getApp(), this, FF_N_("IO Error"),
                    FXStringFormat(FF_Tr("Error writing document template to file [%s]: %d"), path, rv));
    return rv;
  }
  return 0;
}

int FF_PrintDocView::storeNewDoc(BR_PRINT_DOC *doc) {
  const std::string folder = std::string(BE_GetUserDataFolder()) + "/templates/printdocs";
  if (int rv = VELK_Directory_GetPath(folder.c_str(), VELK_PATH_FLAGS_CREATE); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to create the folder of the print documents [%s] (%d)", folder.c_str(), rv);
    FF_ShowErrorBox(getApp(), this, FF_N_("IO Error"),
                    FXStringFormat(FF_Tr("Error accessing path [%s]"), folder.c_str()));
    return rv;
  }
  const std::string path = reserveTemplateFile(folder, BR_PrintDoc_GetName(doc));
  if (path.empty()) {
    FF_ShowErrorBox(getApp(), this, FF_N_("IO Error"),
                    FXStringFormat(FF_Tr("Error accessing path [%s]"), folder.c_str()));
    return VELK_ERROR_IO;
  }
  if (int rv = writeDoc(doc, path.c_str()); rv < 0) {
    // Gives the reserved name back. Otherwise a retry from the dialog would find "Letter.db" taken
    // by the empty file and store "Letter-2.db".
    unlink(path.c_str());
    return rv;
  }
  // Set only once the write succeeded, because onCmdEditDoc later writes to the file named here.
  BR_PrintDoc_SetFileName(doc, path.c_str());
  return 0;
}

long FF_PrintDocView::showStoredDoc(BR_PRINT_DOC *doc, FXFoldingItem *replaced) {
  // The row is removed and added anew, not just relabelled, because the edit may have changed the
  // category and with it the folder. The caller's reference keeps doc alive throughout.
  if (replaced) tree->removeItem(replaced, FALSE);
  getPrintDocTree()->addDoc(doc, FALSE);
  if (auto *item = FF_GroupTree::findObjectItemByPtr<PrintDocRows>(tree, doc)) {
    tree->makeItemVisible(item);
    // setSelected changes just the one row, so earlier selections have to be cleared first.
    tree->deselectAll();
    tree->setCurrentItem(item, FALSE);
    item->setSelected(TRUE);
  }
  return 1;
}

long FF_PrintDocView::onCmdAddDoc(FXObject *, FXSelector, void *) {
  br::PrintDocPtr doc(BR_Print_GenerateTemplate_A4(kTemplateDpi));
  if (!doc) return 1;
  const long answer = whileEditing([&] {
    // The first function shows the dialog, the second stores. Both work on the same doc, so what
    // was typed is still there when a failed write opens the dialog again.
    return ffEditUntilStored(
        [&] { return ffDialogs().editPrintDoc(getApp(), this, FF_Tr(kind->addDialogTitle()), doc.get()); },
        [&] { return fileStoreAnswer(storeNewDoc(doc.get())); });
  });
  // Without a stored file no row is added, and the holder releases the template on return.
  if (answer != FF_VIEW_STORED) return 1;
  return showStoredDoc(doc.get(), nullptr);
}

long FF_PrintDocView::onCmdEditDoc(FXObject *, FXSelector, void *) {
  BR_PRINT_DOC *shown = FF_GroupTree::currentObject<PrintDocRows>(tree);
  if (!shown) return 1;
  // The view's own reference: the row's template outlives a reload of the tree meanwhile.
  BR_PrintDoc_Attach(shown);
  // The search by pointer after the dialog depends on this too: while the reference is held, no
  // other template can be created at the same address and be mistaken for this one.
  br::PrintDocPtr kept(shown);
  // The dialog edits a copy: the row keeps the template as its file holds it until the file
  // is written, and a write that failed brings the dialog back with what was typed.
  br::PrintDocPtr doc(BR_PrintDoc_dup(shown));
  const long answer = whileEditing([&] {
    return ffEditUntilStored(
        [&] { return ffDialogs().editPrintDoc(getApp(), this, FF_Tr(kind->editDialogTitle()), doc.get()); },
        [&] {
          // The copy is asked for its file on every attempt. Without a name there is nowhere to
          // write, and the answer is a reload instead of another round with the input.
          const char *file = BR_PrintDoc_GetFileName(doc.get());
          if (file && *file) return fileStoreAnswer(writeDoc(doc.get(), file));
          VELK_LOG_ERROR(FF_LOG_DOMAIN, "No filename");
          return FF_VIEW_STORE_RELOAD;
        });
  });
  if (answer != FF_VIEW_STORED) return 1;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Modified doc");
  // A tree read anew meanwhile shows the templates as their files hold them.
  auto *row = FF_GroupTree::findObjectItemByPtr<PrintDocRows>(tree, shown);
  // If the old row is gone, adding doc would show the template twice, so the tree is left as it
  // is.
  return row ? showStoredDoc(doc.get(), row) : 1;
}

// Does nothing but report the message as handled; the map entry still needs a handler.
long FF_PrintDocView::onCmdDeleteDoc(FXObject *, FXSelector, void *) { return 1; }
