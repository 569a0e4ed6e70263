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
  FM_ShellPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);
  // With the fixed first tab made by makeFirstTab (a page of this book) under the tab item
  // titled with the translated titleKey.
  FM_ShellPage(FF_Module *module, FXComposite *parent, FXuint opts, const char *titleKey,
               const std::function<FF_ModTabPage *(FM_ShellPage *book)> &makeFirstTab);

  // Passes the event on to the pages, then closes every detail tab.
  void bookClosing() override;

  // Switches to the page named after the object's id; when there is none, makes it with
  // make (a page of this book), under a closeable tab item titled title, creates it,
  // lets it restore its layout (which fills it) and switches to it → the page.
  FF_ModTabPage *openDetailTab(long long objectId, const FXString &title,
                               const std::function<FF_ModTabPage *(const FXString &name)> &make);

  // The fixed first tab made by makeFirstTab; NULL for a book built without one.
  FF_ModTabPage *getFirstTab() const { return firstTab; }

protected:
  // Adds the fixed first tab (not closeable); its tab item was created just before it.
  void addFirstTab(FF_ModTabPage *page);

private:
  FF_ModTabPage *firstTab = nullptr;
};
