#include <dialogs/sessions/ff_sessionlist.h>

#include <cstring>

#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <app/ff_datetext.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kHeaders[] = {FF_N_("Id"),        FF_N_("Timestamp"), FF_N_("User"),
                                    FF_N_("Additions"), FF_N_("Deletions"), FF_N_("Modifications")};
static_assert(std::size(kHeaders) == FF_SessionList::COLUMN_MODIFICATIONS + 1);

// Present sorts after absent; both present: cmp.
template <typename T, typename Cmp>
int comparePresent(const T *a, const T *b, Cmp cmp) {
  if (a && b) return cmp(a, b);
  if (a) return 1;
  if (b) return -1;
  return 0;
}

int compareUp(const STV_SESSIONDESCR *a, const STV_SESSIONDESCR *b, int column) {
  switch (column) {
  case FF_SessionList::COLUMN_ID: {
    const uint32_t x = STV_SessionDescr_GetSessionId(a), y = STV_SessionDescr_GetSessionId(b);
    return x < y ? 1 : x > y ? -1 : 0;
  }
  case FF_SessionList::COLUMN_TIMESTAMP:
    return comparePresent(STV_SessionDescr_GetDateTime(a), STV_SessionDescr_GetDateTime(b),
                          [](const VELK_TIME *x, const VELK_TIME *y) { return VELK_Time_Compare(x, y); });
  case FF_SessionList::COLUMN_USER:
    return comparePresent(STV_SessionDescr_GetUserName(a), STV_SessionDescr_GetUserName(b),
                          [](const char *x, const char *y) { return std::strcmp(x, y); });
  default: return 0;
  }
}

const STV_SESSIONDESCR *sessionOf(const FXFoldingItem *item) {
  auto *s = dynamic_cast<const FF_SessionListItem *>(item);
  return s ? s->getSession() : nullptr;
}

// The toolkit's sort functions, one per sorting column and direction.
template <int Column, bool Up>
FXint sortItems(const FXFoldingItem *a, const FXFoldingItem *b) {
  return ffCompareSessions(sessionOf(a), sessionOf(b), Column, Up);
}

FXFoldingListSortFunc sortFunction(int column, bool up) {
  switch (column) {
  case FF_SessionList::COLUMN_ID: return up ? sortItems<0, true> : sortItems<0, false>;
  case FF_SessionList::COLUMN_TIMESTAMP: return up ? sortItems<1, true> : sortItems<1, false>;
  case FF_SessionList::COLUMN_USER: return up ? sortItems<2, true> : sortItems<2, false>;
  default: return nullptr;
  }
}

}  // namespace

int ffCompareSessions(const STV_SESSIONDESCR *a, const STV_SESSIONDESCR *b, int column, bool up) {
  if (a == nullptr || b == nullptr) return 0;
  const int r = compareUp(a, b, column);
  return up ? r : -r;
}

FXString ffSessionRowText(const STV_SESSIONDESCR *d) {
  const FXString time = ffDateTimeText(STV_SessionDescr_GetDateTime(d));
  const char *user = STV_SessionDescr_GetUserName(d);
  return FXStringFormat("%u\t%s\t%s\t%d\t%d\t%d\t", STV_SessionDescr_GetSessionId(d), time.text(), user ? user : "",
                        STV_SessionDescr_GetAdditions(d), STV_SessionDescr_GetDeletions(d),
                        STV_SessionDescr_GetModifications(d));
}

FXIMPLEMENT(FF_SessionListItem, FXFoldingItem, nullptr, 0)

FF_SessionListItem::FF_SessionListItem(STV_SESSIONDESCR *d) : FXFoldingItem(ffSessionRowText(d)), descr(d) {}

FF_SessionListItem::~FF_SessionListItem() = default;

FXDEFMAP(FF_SessionList) FF_SessionListMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXFoldingList::ID_HEADER_CHANGE, FF_SessionList::onCmdHeader),
};
FXIMPLEMENT(FF_SessionList, FXXFoldingList, FF_SessionListMap, ARRAYNUMBER(FF_SessionListMap))

FF_SessionList::FF_SessionList(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FXXFoldingList(p, tgt, sel, opts, x, y, w, h) {
  for (const char *name : kHeaders) appendHeader(FF_Tr(name), nullptr, 100);
}

FF_SessionList::~FF_SessionList() { clearItems(); }

void FF_SessionList::addSession(STV_SESSIONDESCR *descr) { appendItem(nullptr, new FF_SessionListItem(descr)); }

void FF_SessionList::selectNewestSession() {
  FXFoldingItem *newest = nullptr;
  uint32_t highest = 0;
  for (FXFoldingItem *i = getFirstItem(); i; i = i->getNext()) {
    const STV_SESSIONDESCR *s = sessionOf(i);
    if (s && (newest == nullptr || STV_SessionDescr_GetSessionId(s) > highest)) {
      newest = i;
      highest = STV_SessionDescr_GetSessionId(s);
    }
  }
  killSelection(false);
  setCurrentItem(newest, false);
  if (newest == nullptr) return;
  selectItem(newest, false);
  makeItemVisible(newest);
}

STV_SESSIONDESCR *FF_SessionList::getFirstSelectedSession() const {
  for (FXFoldingItem *i = getFirstItem(); i; i = i->getNext())
    if (i->isSelected()) return const_cast<STV_SESSIONDESCR *>(sessionOf(i));
  return nullptr;
}

void FF_SessionList::sortByColumn(int column, bool up) {
  FXFoldingListSortFunc f = sortFunction(column, up);
  if (f == nullptr) return;
  setSortFunc(f);
  sortItems();
}

long FF_SessionList::onCmdHeader(FXObject *, FXSelector, void *ptr) {
  const FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  if (col < 0 || col >= getNumHeaders()) return 1;
  if (const FXuchar dir = ffCycleHeaderArrow(getHeader(), col); dir != MAYBE) sortByColumn(col, dir == TRUE);
  return 1;
}
