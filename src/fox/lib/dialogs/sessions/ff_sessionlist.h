#pragma once
// The change sessions of a book's database that can be rolled back, one row each: id, time,
// user and the counts of added, deleted and modified objects. Each item owns its session
// descriptor. A header click cycles that column through up, down and unsorted.
#include <fx.h>
#include <strovia/holders.h>
#include <strovia/session.h>
#include <widgora/foldinglist.h>
#include <widgora/foxclass.h>

class FF_SessionListItem : public FXFoldingItem {
  FXX_DECLARE(FF_SessionListItem)
public:
  // Takes descr over.
  explicit FF_SessionListItem(STV_SESSIONDESCR *descr);
  ~FF_SessionListItem() override;

  STV_SESSIONDESCR *getSession() const { return descr.get(); }

private:
  stv::SessionDescrPtr descr;
};

class FF_SessionList : public FXXFoldingList {
  FXX_DECLARE(FF_SessionList)
public:
  enum Column { COLUMN_ID, COLUMN_TIMESTAMP, COLUMN_USER, COLUMN_ADDITIONS, COLUMN_DELETIONS, COLUMN_MODIFICATIONS };

  FF_SessionList(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);
  ~FF_SessionList() override;

  // Appends an item that takes descr over.
  void addSession(STV_SESSIONDESCR *descr);
  // The descriptor of the first selected item in list order; NULL when none (the list keeps it).
  STV_SESSIONDESCR *getFirstSelectedSession() const;
  // Makes the newest session (highest id) the current and only selected row: a rollback
  // offered by default undoes the least.
  void selectNewestSession();
  // Id, Timestamp and User sort; any other column leaves the order.
  void sortByColumn(int column, bool up);

  long onCmdHeader(FXObject *, FXSelector, void *);
};

// The row text of a session: one tab-terminated cell per column.
FXString ffSessionRowText(const STV_SESSIONDESCR *descr);
// The order of two sessions by column with up (positive: a after b); 0 for columns that do
// not sort and for missing descriptors. Id up puts the highest id first; a missing time or
// user sorts before a present one when up.
int ffCompareSessions(const STV_SESSIONDESCR *a, const STV_SESSIONDESCR *b, int column, bool up);
