#pragma once
// The tab book of the vehicles, counters and shares modules: a fixed first tab with the
// module's group tree, and closeable detail tabs, one per object, opened on demand. Detail
// tabs close when the book is closing, so that none shows or adds rows of the next book
// under an object of the old one.
#include <widgora/foxclass.h>

#include <functional>

#include <modules/ff_modtabbook.h>

class FF_ModTabPage;

class FM_ShellPage : public FF_ModTabBook {
  FXX_DECLARE(FM_ShellPage)
public:
  FM_ShellPage(FF_Module *module, FXComposite *parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
               FXint h = 0);

  // Passes the event on to the pages, then closes every detail tab.
  void bookClosing() override;

  // Switches to the page named after the object's id; when there is none, makes it with
  // make (a page of this book), under a closeable tab item titled title, creates it,
  // lets it restore its layout (which fills it) and switches to it → the page.
  FF_ModTabPage *openDetailTab(long long objectId, const FXString &title,
                               const std::function<FF_ModTabPage *(const FXString &name)> &make);

protected:
  // Adds the fixed first tab (not closeable); its tab item was created just before it.
  void addFirstTab(FF_ModTabPage *page);
};
