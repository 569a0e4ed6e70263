/*
 * Shows transactions as table rows, turns each record into cell texts, icons and colours, and
 * writes edited cells back into the records. The rows share their numbering with flagsPending,
 * which marks the rows whose split flags are still to be computed; getTransaction computes them on
 * first use. Sorting builds one key per record and orders the keys. For a journal the whole list
 * is ordered and its places kept, so that showing it again with another search text needs no new
 * sort. An edit passes through getEditor, setFromEditor and releaseEditor, and the account,
 * commodity and partner caches must be filled by readBookData before names can be shown.
 */
#include <tables/ff_transactiontable.h>

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <engine/be_utils.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/app.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_partneredit.h>
#include <editors/ff_valueedit.h>
#include <views/ff_treecells.h>

namespace {

// The index is the column type, so the entries must stand in the order of the COLUMN_ constants. A
// nullptr entry is a column without a heading text.
constexpr const char *kTransactionHeaderKeys[] = {nullptr,
                                                  FF_N_("Date"),
                                                  FF_N_("Memo"),
                                                  nullptr,
                                                  FF_N_("Counter Account"),
                                                  FF_N_("Credit Account"),
                                                  FF_N_("Debit Account"),
                                                  FF_N_("Amount"),
                                                  FF_N_("FF_TransactionTable|Credit"),
                                                  FF_N_("FF_TransactionTable|Debit"),
                                                  FF_N_("FF_TransactionTable|Deposit"),
                                                  FF_N_("FF_TransactionTable|Withdrawal"),
                                                  FF_N_("Import"),
                                                  FF_N_("Flags"),
                                                  FF_N_("Partner")};
// This catches an entry too many or too few, but not two entries that changed places.
static_assert(std::size(kTransactionHeaderKeys) == FF_TransactionTable::COLUMN_TYPE_COUNT);

// The size of the array handed to BE_Transaction_SampleCommodities. The caller only asks whether
// at least two were found, so a larger array would not change the answer.
constexpr uint32_t kMaxSampledCommodities = 16;
// The list transfer mode that gives each row a reference of its own.
constexpr int kAddReference = 2;
// Runtime flags of a transaction not stored yet (new or changed).
constexpr uint32_t kUnstoredFlags = 0x04C00000;

void logNoTransaction(int row) { VELK_LOG_ERROR(FF_LOG_DOMAIN, "Transaction %d not found", row); }

// Reads the record without a test for null, so callers must have excluded empty rows first, as
// tailRank does.
bool isBlank(const BE_TRANSACTION *t) { return BE_Transaction_GetRuntimeFlags(t) & BE_TRANSACTION_RTFLAGS_BLANKROW; }

bool isOpeningBalance(const BE_TRANSACTION *t) {
  return BE_Transaction_GetFlags(t) & BE_TRANSACTION_FLAGS_OPENINGBALANCE;
}

// Rows that come after every transaction upwards: 0 a transaction, 1 a blank row, 2 an empty
// row.
int tailRank(const BE_TRANSACTION *t) { return !t ? 2 : isBlank(t) ? 1 : 0; }

// Returns the first split, in list order, that passes the test, or null when none does or the
// transaction has no split list. The argument is handed on to the test, so that one loop serves
// both ofAccount, which needs an id, and isFixed, which ignores it.
BE_SPLIT *firstSplit(const BE_TRANSACTION *t, bool (*test)(const BE_SPLIT *, uint32_t), uint32_t arg) {
  const BE_SPLIT_LIST *list = BE_Transaction_GetSplitList(t);
  for (BE_SPLIT *s = list ? BE_Split_List_First(list) : nullptr; s; s = BE_Split_List_Next(s))
    if (test(s, arg)) return s;
  return nullptr;
}

bool ofAccount(const BE_SPLIT *s, uint32_t id) { return BE_Split_GetAccountId(s) == id; }
bool isFixed(const BE_SPLIT *s, uint32_t) { return BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_FIXED; }

// The account picked by the user for a split: its id, the split marked modified and assigned.
void assignAccount(BE_TRANSACTION *t, BE_SPLIT *s, uint32_t id) {
  BE_Split_SetAccountId(s, id);
  // The assignment is a value held in several bits, not a single flag. The old value has to be
  // cleared first, or adding the new one would mix the bits of both.
  BE_Split_SubRuntimeFlags(s, BE_SPLIT_RTFLAGS_ASSIGN_MASK);
  BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED | BE_SPLIT_RTFLAGS_ASSIGN_USER);
  BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
}

// Works on a copy, so the value passed in keeps its sign. The copy belongs to the caller.
stv::ValuePtr negated(const STV_VALUE *v) {
  stv::ValuePtr n(STV_Value_dup(v));
  STV_Value_Negate(n.get());
  return n;
}

}  // namespace

// The editors' messages are the base's.
FXIMPLEMENT(FF_TransactionTable, FF_RecordTable, nullptr, 0)

FF_TransactionTable::FF_TransactionTable(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                         FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_TransactionRows(p, kTransactionHeaderKeys, COLUMN_TYPE_COUNT, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  passEditorKeys({ID_VALUE, ID_DATE, ID_MEMO});
  setMarkColor(0, ffSplitMarkColor(this));
  ffSetAssignMarks(this);
  if (auto *app = dynamic_cast<FXXApp *>(getApp())) {
    // The names must stand in the order of the ICON_ constants, because iconCell picks from the
    // array by those constants. A name with an exclamation mark is the icon for a mark that is not
    // set.
    static constexpr const char *kNames[ICON_COUNT] = {"multisplit", "!multisplit", "multicurrency", "!multicurrency",
                                                       "new",        "!new",        "booked_full",   "!booked_full",
                                                       "accept",     "reject"};
    for (int i = 0; i < ICON_COUNT; i++) icons[i] = app->getIcon(kNames[i]);
  }
}

FF_TransactionTable::~FF_TransactionTable() = default;

// An FXIcon needs its own create() before it can be drawn. Entries for which the application gave
// no icon are null and are skipped.
void FF_TransactionTable::create() {
  FXXTable::create();
  for (FXIcon *icon : icons)
    if (icon) icon->create();
}

// markRowsAdded has to follow the append, since it takes its size from the new row count.
void FF_TransactionTable::addTransaction(BE_TRANSACTION *t) {
  appendRecord(t);
  markRowsAdded();
}

void FF_TransactionTable::addTransactions(BE_TRANSACTION_LIST2 *list, int mode) {
  appendRecords(list, mode);
  markRowsAdded();
}

// Returns how many rows were added, taken from the row count before and after. The count of the
// list handed to appendVisited is only an upper bound, as transactions that do not match the text
// are not appended.
int FF_TransactionTable::addMatchingTransactions(BE_TRANSACTION_LIST *list, const char *text) {
  const int before = rows.getCount();
  // One pass over the list: each transaction is looked at once, with no list in between.
  appendVisited(BE_Transaction_List_GetCount(list), kAddReference, [list, text](auto append) {
    for (BE_TRANSACTION *t = BE_Transaction_List_First(list); t; t = BE_Transaction_List_Next(t))
      if (BE_Transaction_Matches(t, text)) append(t);
  });
  markRowsAdded();
  return rows.getCount() - before;
}

// Brings flagsPending to the length of the rows. Only the new entries become true; existing ones
// keep their value. With 3 rows and 2 appended, entries 3 and 4 are set and 0 to 2 stay as they
// were.
void FF_TransactionTable::markRowsAdded() { flagsPending.resize(static_cast<size_t>(rows.getCount()), true); }

// The flags are computed when a row is first asked for, so filling a long table does not walk
// through the splits of every transaction. Code that reads the multisplit or multicurrency flags
// must therefore come through here and not through recordAt.
BE_TRANSACTION *FF_TransactionTable::getTransaction(int row) const {
  BE_TRANSACTION *t = recordAt(row);
  // The record is tested first: a null record must not lead to an access of flagsPending with a
  // row that may be out of range.
  if (t && flagsPending[static_cast<size_t>(row)]) {
    updateTransactionFlags(t);
    flagsPending[static_cast<size_t>(row)] = false;
  }
  return t;
}

// Passes getTransaction as the way to fetch a row, so that the selected records leave with their
// flags computed.
void FF_TransactionTable::getSelectedTransactions(BE_TRANSACTION_LIST2 *list, int mode) const {
  selectedRecords(list, mode, [this](int row) { return getTransaction(row); });
}

void FF_TransactionTable::removeTransaction(int row) {
  // The mark goes before the record, while the row count still includes the row. With 5 rows and
  // row 4 removed, a test made afterwards would compare 4 with a count of 4, fail, and leave
  // flagsPending one entry too long.
  if (row >= 0 && row < rows.getCount()) flagsPending.erase(flagsPending.begin() + row);
  removeRecord(row);
}

// Compares addresses, not ids, so another record with the same id is not found. It uses recordAt,
// which leaves the pending marks as they are. Returns -1 when no row holds t.
int FF_TransactionTable::rowOfTransaction(const BE_TRANSACTION *t) const {
  for (int row = 0; row < rows.getCount(); row++)
    if (recordAt(row) == t) return row;
  return -1;
}

// Takes over the caller's reference to t in either case: when the row does not exist the
// transaction is freed here and -1 is returned, so the caller must not use t afterwards. Otherwise
// the result is the row where the transaction ended up, which can differ from the one passed in.
int FF_TransactionTable::replaceTransaction(int row, BE_TRANSACTION *t) {
  if (row < 0 || row >= rows.getCount()) {
    BE_Transaction_free(t);
    return -1;
  }
  replaceRecord(row, t);
  // The new record has had no flags computed yet, whatever the mark said about the old one.
  flagsPending[static_cast<size_t>(row)] = true;
  return placeInOrder(row);
}

// Appends the transaction and then moves it from the last row to its place. Without a sorted
// column it stays last. Returns its final row.
int FF_TransactionTable::addTransactionInOrder(BE_TRANSACTION *t) {
  addTransaction(t);
  ffRefreshRows(this);
  return placeInOrder(rows.getCount() - 1);
}

int FF_TransactionTable::placeInOrder(int row) {
  const RowOrder order = rowOrder();
  // A dir of 0 means that no column orders the rows, so the row keeps its place.
  const int to = order.dir ? orderedRow(row, order) : row;
  if (to == row) {
    // The row stays, but its content may be new, so this one row is drawn again instead of the
    // whole table.
    modifiedRowInfo(row);
    updateRow(row);
    return row;
  }
  rows.move(row, to);
  const bool pending = flagsPending[static_cast<size_t>(row)];
  // Repeats the move of the record for its mark. The target counts rows as they stand after the
  // removal: moving row 0 of A B C D to 2 first leaves B C D and then gives B C A D.
  flagsPending.erase(flagsPending.begin() + row);
  flagsPending.insert(flagsPending.begin() + to, pending);
  ffRefreshRows(this);
  return to;
}

// What a row is ordered by in a column, read from its record once: its rank among the rows
// (transaction, blank row, empty row), its date, and a text compared without regard to case
// (the memo, an account's or partner's path, each path made once) or the amount the cell
// shows; a cell without either comes first. Rows alike there go by date. Comparing two keys
// reads no record.
class FF_TransactionTable::OrderKeys {
public:
  struct Key {
    // Starts as the rank of an empty row, which is what a null record gets.
    int tail = 2;
    bool dated = false;
    int julian = 0;
    // Not owned: it points into the record's memo or into the paths of the OrderKeys object. A key
    // may be used only while both the record and that object exist.
    const char *text = nullptr;
    // The text's place among the texts of a sort's rows (texts alike without regard to case
    // share it); -1 while not ranked.
    int rank = -1;
    stv::ValuePtr amount;
  };

  OrderKeys(const FF_TransactionTable &table, int type) : table(table), type(type) {}

  Key of(const BE_TRANSACTION *t) {
    Key key;
    key.tail = tailRank(t);
    // Blank and empty rows carry nothing but their rank. The getters below need a real
    // transaction.
    if (key.tail != 0) return key;
    if (const VELK_DATE *date = BE_Transaction_GetDate(t)) {
      key.dated = true;
      key.julian = VELK_Date_GetJulian(date);
    }
    switch (type) {
    // A transaction without a memo gets an empty text, so it compares equal to one whose memo is
    // empty, and the date then decides between them.
    case COLUMN_MEMO: key.text = BE_Transaction_GetMemo(t) ? BE_Transaction_GetMemo(t) : ""; break;
    case COLUMN_COUNTER_ACCOUNT:
    case COLUMN_CREDIT_ACCOUNT:
    case COLUMN_DEBIT_ACCOUNT: {
      const BE_SPLIT *s = table.accountSplit(t, type);
      key.text = s ? path(BE_Split_GetAccountId(s)) : nullptr;
      break;
    }
    case COLUMN_PARTNER: key.text = path(BE_Transaction_GetPartnerId(t)); break;
    case COLUMN_DATE: break;
    default: {
      uint32_t commodityId = 0;
      // The commodity id is taken only because shownAmount always delivers one; the key does not
      // keep it.
      key.amount = table.shownAmount(t, type, &commodityId);
    }
    }
    return key;
  }

  // Ranks the keys' texts, each distinct text compared once, so that a sort of many rows
  // compares integers.
  template <class Entry>
  static void rankTexts(std::vector<Entry> &entries) {
    // Works in two steps. Texts that are identical byte for byte are first gathered into one
    // entry, and only those entries are sorted. For the memos rent, Food, RENT, rent the entries
    // are rent 0, Food 1 and RENT 2; after sorting Food gets rank 0 and both spellings of rent get
    // 1, so the keys end with 1, 0, 1, 1.
    std::unordered_map<std::string_view, int> distinct;
    std::vector<const char *> texts;
    for (Entry &e : entries) {
      if (!e.key.text) continue;
      const auto [it, added] = distinct.try_emplace(e.key.text, static_cast<int>(texts.size()));
      if (added) texts.push_back(e.key.text);
      // For now this holds the index into texts. The last loop exchanges it for the real rank.
      e.key.rank = it->second;
    }
    std::vector<int> byText(texts.size());
    for (size_t i = 0; i < byText.size(); i++) byText[i] = static_cast<int>(i);
    std::sort(byText.begin(), byText.end(), [&](int a, int b) { return strcasecmp(texts[a], texts[b]) < 0; });
    std::vector<int> rankOf(texts.size());
    int rank = 0;
    for (size_t i = 0; i < byText.size(); i++) {
      // The rank rises only when the text differs from its predecessor without regard to case.
      // Spellings that differ only in case thus share a rank, and the date can decide between
      // their rows.
      if (i > 0 && strcasecmp(texts[byText[i - 1]], texts[byText[i]]) != 0) rank++;
      rankOf[byText[i]] = rank;
    }
    for (Entry &e : entries)
      if (e.key.text) e.key.rank = rankOf[e.key.rank];
  }

  // The order of two rows upwards: blank and empty rows last, then by key, then by date
  // (undated rows first).
  static int compare(const Key &a, const Key &b) {
    // Two blank rows, or two empty ones, give 0 and are alike. A transaction against a blank row
    // gives -1. The callers multiply the result by the direction, so this part is reversed
    // downwards as well.
    if (a.tail != b.tail || a.tail != 0) return a.tail - b.tail;
    int order = 0;
    // When only one side has an amount or a text, the side without it comes first. Ranks are
    // compared if both keys have one; the keys made in orderedRow are never ranked, and there the
    // texts themselves are compared.
    if (a.amount || b.amount)
      order = a.amount && b.amount ? STV_Value_Compare(a.amount.get(), b.amount.get()) : a.amount ? 1 : -1;
    else if (a.text || b.text)
      order = !a.text || !b.text           ? (a.text ? 1 : -1)
              : a.rank >= 0 && b.rank >= 0 ? (a.rank > b.rank) - (a.rank < b.rank)
                                           : strcasecmp(a.text, b.text);
    if (order != 0) return order;
    if (!a.dated || !b.dated) return (a.dated ? 1 : 0) - (b.dated ? 1 : 0);
    // Compares instead of subtracting, so the result is limited to -1, 0 and 1 and cannot
    // overflow.
    return (a.julian > b.julian) - (a.julian < b.julian);
  }

private:
  // The path of the account (the partner in a Partner column) of an id; NULL for none.
  const char *path(uint32_t id) {
    if (id == 0) return nullptr;
    // The entry is made before the lookup, so an id that is not in the cache is remembered as an
    // empty path and not searched for again. An empty path counts as none and sorts before the
    // others.
    auto [it, added] = paths.try_emplace(id);
    if (added) {
      if (type == COLUMN_PARTNER) {
        const BE_PARTNER *p = table.partners ? BE_Partner_List_GetById(table.partners.get(), id) : nullptr;
        if (p) it->second = ffPartnerPath(p).text();
      } else {
        const BE_ACCOUNT *a = table.accountTree ? BE_Account_Tree_GetById(table.accountTree.get(), id) : nullptr;
        if (a) it->second = ffAccountPath(a).text();
      }
    }
    return it->second.empty() ? nullptr : it->second.c_str();
  }

  const FF_TransactionTable &table;
  const int type;
  // Keys hold pointers into these strings. That works because an unordered_map does not move its
  // elements when it grows; a container that does would leave the pointers dangling.
  std::unordered_map<uint32_t, std::string> paths;
};

// Tells whether a column can order the rows. The icon columns cannot, since OrderKeys has no key
// for them.
bool FF_TransactionTable::ordersRows(int type) {
  return type != COLUMN_NONE && type != COLUMN_IMPORT && type != COLUMN_FLAGS && type < COLUMN_TYPE_COUNT;
}

// The header arrows are the only record of the sorted column. The first column with an arrow that
// can order rows wins: arrow direction 1 becomes dir 1 (up), 0 becomes -1 (down), and any other
// value means no arrow.
FF_TransactionTable::RowOrder FF_TransactionTable::rowOrder() const {
  for (int col = 0; col < getNumberOfColumns(); col++) {
    const int dir = getHeaderArrowDir(col);
    if ((dir == 0 || dir == 1) && ordersRows(columnTypes.get(col))) return {columnTypes.get(col), dir == 1 ? 1 : -1};
  }
  return {};
}

// Finds where one changed or added row belongs, by binary search instead of a new sort. This
// relies on the other rows being in order already. Only the rows looked at have their keys made.
int FF_TransactionTable::orderedRow(int row, RowOrder order) const {
  const BE_TRANSACTION *t = recordAt(row);
  OrderKeys keys(*this, order.type);
  const OrderKeys::Key key = keys.of(t);
  auto before = [&](const OrderKeys::Key &a, const OrderKeys::Key &b) {
    return order.dir * OrderKeys::compare(a, b) < 0;
  };
  auto goesBefore = [&](int other) { return before(key, keys.of(recordAt(other))); };
  auto comesBefore = [&](int other) { return before(keys.of(recordAt(other)), key); };
  // The rows above and below are each in order: the first row, by index, that t goes before.
  auto firstAfter = [&](int first, int last) {
    while (first < last) {
      const int mid = first + (last - first) / 2;
      if (goesBefore(mid))
        last = mid;
      else
        first = mid + 1;
    }
    return first;
  };
  // Moving up, the target is the first row above that t goes before. Dates 1, 3, 5 and then 2 in
  // row 3 give row 1. Among rows alike, t goes after them.
  if (row > 0 && goesBefore(row - 1)) return firstAfter(0, row);
  // Moving down, 1 is taken off because the row's own place closes up behind it. For dates 6, 3,
  // 5, 7 and row 0 the search stops at row 3, so the target is row 2 and the dates read 3, 5, 6,
  // 7.
  if (row + 1 < rows.getCount() && comesBefore(row + 1)) return firstAfter(row + 1, rows.getCount()) - 1;
  // Neither neighbour is on the wrong side, so a row that equals its neighbours is not moved.
  return row;
}

int FF_TransactionTable::readBookData() {
  // The caches start as empty lists, so that without an open book the lookups find nothing and the
  // names stay empty. Pointers taken from the old caches are invalid from here on.
  accountTree.reset(BE_Account_Tree_new());
  commodities.reset(BE_Commodity_List_new());
  partners.reset(BE_Partner_List_new());
  BE_BOOK *book = ffOpenBook(this);
  if (!book) return 0;
  int rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Account_Tree_new, BE_Book_ReadAccountTree, accountTree);
  if (rv >= 0)
    rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Commodity_List_new, BE_Book_ReadCommodityList, commodities);
  if (rv >= 0)
    rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_PARTNER, BE_Partner_List_new, BE_Book_ReadPartnerList, partners);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the partners (%d)", rv);
  // Callers see 0 or a negative error; positive results of the reads are not passed on. A read
  // that fails also keeps the later ones from running.
  return rv < 0 ? rv : 0;
}

// Each flag is either set or cleared, because the record keeps its flags and an edit can take a
// condition away again. A transaction without a split list keeps the flags it has.
void FF_TransactionTable::updateTransactionFlags(BE_TRANSACTION *t) {
  const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
  if (!splits) return;
  // Two splits are the plain case of an account and its counter account; from three on the
  // transaction counts as split.
  if (BE_Split_List_GetCount(splits) >= 3)
    BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  else
    BE_Transaction_SubRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  uint32_t ids[kMaxSampledCommodities];
  if (BE_Transaction_SampleCommodities(t, ids, kMaxSampledCommodities) >= 2)
    BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTICURRENCY);
  else
    BE_Transaction_SubRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTICURRENCY);
}

void FF_TransactionTable::setAccountTypeColors(bool on) {
  // Leaves early when nothing changes, since the rebuild makes the cells anew.
  if (on == accountTypeColors) return;
  accountTypeColors = on;
  rebuild();
}

// Rows added here are empty: they have no flags to set.
void FF_TransactionTable::setNumberOfRows(int n) {
  FF_TransactionRows::setNumberOfRows(n);
  // The base call comes first, because the new row count is read here. When rows are taken away,
  // the marks at the end are dropped with them.
  flagsPending.resize(static_cast<size_t>(rows.getCount()), false);
}

// Returns the old indexes in their new order: dates 5, 3, 4 sorted upwards give 1, 2, 0. A result
// that counts up from 0 means that the records were in order already, which the callers test with
// is_sorted.
std::vector<int> FF_TransactionTable::orderOf(const std::vector<const BE_TRANSACTION *> &records,
                                              RowOrder order) const {
  struct Entry {
    OrderKeys::Key key;
    int index;
  };
  // Has to live as long as the entries, whose texts may point into its paths.
  OrderKeys keys(*this, order.type);
  std::vector<Entry> entries;
  entries.reserve(records.size());
  for (const BE_TRANSACTION *t : records) entries.push_back({keys.of(t), static_cast<int>(entries.size())});
  OrderKeys::rankTexts(entries);
  // Rows alike stay in the order they had.
  auto before = [&order](const Entry &a, const Entry &b) {
    const int c = order.dir * OrderKeys::compare(a.key, b.key);
    return c != 0 ? c < 0 : a.index < b.index;
  };
  // The index as last criterion leaves no two entries equal, so std::sort gives the same result as
  // a stable sort, in both directions. The check before it spares the sort when the list is in
  // order, which takes a single pass.
  if (!std::is_sorted(entries.begin(), entries.end(), before)) std::sort(entries.begin(), entries.end(), before);
  std::vector<int> indexes;
  indexes.reserve(entries.size());
  for (const Entry &e : entries) indexes.push_back(e.index);
  return indexes;
}

// Computes the order of the whole list and keeps it, even if only some of its transactions are
// shown. If neither the order nor the count changed, the kept places are used again. A changed
// transaction in a list of the same length is not noticed here, so whoever changes one has to make
// that known.
void FF_TransactionTable::orderJournal(RowOrder order) {
  // A list of another length than the places changed unnoticed: it is ordered again.
  if (!journal || !order.dir || (journalOrder == order && journalCount == BE_Transaction_List_GetCount(journal)))
    return;
  std::vector<const BE_TRANSACTION *> records;
  records.reserve(BE_Transaction_List_GetCount(journal));
  for (BE_TRANSACTION *t = BE_Transaction_List_First(journal); t; t = BE_Transaction_List_Next(t)) records.push_back(t);
  journalPlaces = orderOf(records, order);
  // An empty journalPlaces stands for a list that is in the wanted order as it is. showJournal and
  // followJournalOrder both rely on this meaning.
  if (std::is_sorted(journalPlaces.begin(), journalPlaces.end())) journalPlaces.clear();
  journalOrder = order;
  journalCount = static_cast<uint32_t>(records.size());
}

namespace {

// The places of a list's transactions, found by their ids: in an array by id when the ids are
// dense enough (a journal's are counted up by the book), else in a map.
class PlaceById {
public:
  explicit PlaceById(BE_TRANSACTION_LIST *list) {
    uint32_t highest = 0;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(list); t; t = BE_Transaction_List_Next(t)) {
      highest = std::max(highest, BE_Transaction_GetId(t));
      records.push_back(t);
    }
    // The array may be about four times as long as the list, plus a fixed allowance for short
    // lists. With 1000 records the limit is 8096: ids up to 8000 use an array of 8001 entries,
    // while a single id of one million switches to the map.
    dense = highest <= 4 * records.size() + 4096;
    // One entry more than the highest id, so that this id is a valid index too. -1 stands for an
    // id that no record has.
    if (dense) byId.assign(static_cast<size_t>(highest) + 1, -1);
    for (size_t place = 0; place < records.size(); place++) {
      const uint32_t id = BE_Transaction_GetId(records[place]);
      if (dense)
        byId[id] = static_cast<int>(place);
      else
        sparse[id] = static_cast<int>(place);
    }
  }
  // The place of t itself in the list; the count of the list for a record not in it.
  int of(const BE_TRANSACTION *t) const {
    const uint32_t id = t ? BE_Transaction_GetId(t) : 0;
    int place = -1;
    if (dense) {
      if (id < byId.size()) place = byId[id];
    } else if (const auto it = sparse.find(id); it != sparse.end()) {
      place = it->second;
    }
    // The id only leads to a candidate; the address decides. A row holding a different record with
    // the same id, such as a replacement, therefore counts as not in the list, and so does an
    // empty row.
    return place >= 0 && records[static_cast<size_t>(place)] == t ? place : static_cast<int>(records.size());
  }

private:
  std::vector<const BE_TRANSACTION *> records;
  bool dense = true;
  std::vector<int> byId;
  std::unordered_map<uint32_t, int> sparse;
};

}  // namespace

// Puts the rows shown into the order kept by orderJournal, which has to run first with a journal
// set. No keys are made or compared here; each row only looks up its rank.
void FF_TransactionTable::followJournalOrder() {
  const PlaceById places(journal);
  // Where each place of the list goes in the kept order.
  std::vector<int> rankOfPlace(journalPlaces.size());
  // Turns the table around, from place by rank to rank by place. Places 1, 2, 0 mean that place 1
  // comes first, so places 0, 1 and 2 get the ranks 2, 0 and 1.
  for (size_t rank = 0; rank < journalPlaces.size(); rank++)
    rankOfPlace[static_cast<size_t>(journalPlaces[rank])] = static_cast<int>(rank);
  // Without kept places the place is the rank. A record outside the journal has the list's count
  // as its place, which is beyond the table and is returned unchanged, so it ranks behind the
  // others.
  auto rankOf = [&](int place) {
    return journalPlaces.empty() || place >= static_cast<int>(rankOfPlace.size())
               ? place
               : rankOfPlace[static_cast<size_t>(place)];
  };
  const int count = rows.getCount();
  // A row whose record is not in the journal goes after those that are.
  std::vector<std::pair<int, int>> byPlace;
  byPlace.reserve(static_cast<size_t>(count));
  // The row is the second part of the pair, so rows of equal rank, such as those outside the
  // journal, keep their present order.
  for (int row = 0; row < count; row++) byPlace.emplace_back(rankOf(places.of(recordAt(row))), row);
  if (std::is_sorted(byPlace.begin(), byPlace.end())) return;
  std::sort(byPlace.begin(), byPlace.end());
  std::vector<int> order;
  order.reserve(byPlace.size());
  for (const auto &p : byPlace) order.push_back(p.second);
  reorderRows(order);
}

// The entry at a new row is the old row that moves there. The order must name each row exactly
// once, as the result of orderOf does.
void FF_TransactionTable::reorderRows(const std::vector<int> &order) {
  // The pending marks belong to rows: they move with them.
  std::vector<bool> pending(flagsPending);
  // Reads from the old marks and writes into the copy. Done in place, marks would be overwritten
  // before they were read.
  for (size_t row = 0; row < order.size(); row++) pending[row] = flagsPending[static_cast<size_t>(order[row])];
  flagsPending = std::move(pending);
  rows.reorder(order);
}

// Fills the table with the journal's matching transactions in the order of the sorted column and
// returns their number. The pointer to the list is kept and read again by sortByColumn, so the
// list must exist until another one, or null, is shown.
int FF_TransactionTable::showJournal(BE_TRANSACTION_LIST *list, const char *text) {
  // The kept places belong to one list only. Another list of the same length would otherwise be
  // shown in the order of the previous one.
  if (list != journal) journalOrder = {};
  journal = list;
  clearItems();
  if (!journal) {
    // The swap gives the memory back, which clear() would keep.
    std::vector<int>().swap(journalPlaces);
    return 0;
  }
  const RowOrder order = rowOrder();
  orderJournal(order);
  int added = 0;
  // Without an order, or with a list that is in order already, the rows are appended straight from
  // the list.
  if (!order.dir || journalPlaces.empty()) {
    added = addMatchingTransactions(journal, text);
  } else {
    // Matched in list order, where the records lie one after another in memory, each with a
    // reference of its own; then put in the kept order.
    std::vector<BE_TRANSACTION *> matching(journalPlaces.size(), nullptr);
    size_t place = 0;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(journal); t && place < matching.size();
         t = BE_Transaction_List_Next(t), place++)
      if (BE_Transaction_Matches(t, text)) {
        BE_Transaction_Attach(t);
        matching[place] = t;
      }
    // Mode 0, not kAddReference, because the loop above has already attached a reference for each
    // row. Taking another here would leave one that nobody gives back.
    appendVisited(static_cast<uint32_t>(matching.size()), 0, [&](auto append) {
      for (int at : journalPlaces)
        if (BE_TRANSACTION *t = matching[static_cast<size_t>(at)]) {
          append(t);
          added++;
        }
    });
    markRowsAdded();
  }
  ffRefreshRows(this);
  return added;
}

// Upwards undated rows and empty cells come first and blank rows last; downwards the
// reverse. Rows already in the order (a journal read in date order) are left as they are.
// A journal's rows follow its list, which is ordered as a whole.
void FF_TransactionTable::sortByColumn(int col, bool up) {
  const int type = columnTypes.get(col);
  if (!ordersRows(type)) {
    // A column that cannot order rows leaves them, and the order in force, as they are.
    keepRowOrder(col);
    return;
  }
  noteRowOrder(col, up);
  const RowOrder order{type, up ? 1 : -1};
  if (journal) {
    // The whole list is ordered first, then the visible rows follow it. The next showJournal with
    // another search text can use the same places.
    orderJournal(order);
    followJournalOrder();
  } else {
    std::vector<const BE_TRANSACTION *> records;
    records.reserve(static_cast<size_t>(rows.getCount()));
    for (int row = 0; row < rows.getCount(); row++) records.push_back(recordAt(row));
    const std::vector<int> indexes = orderOf(records, order);
    if (!std::is_sorted(indexes.begin(), indexes.end())) reorderRows(indexes);
  }
  ffRefreshRows(this);
}

// Null when the table is not tied to an account. If several splits belong to the account this is
// the first one, whereas ownSum adds them all up.
BE_SPLIT *FF_TransactionTable::ownSplit(const BE_TRANSACTION *t) const {
  return accountId ? firstSplit(t, ofAccount, accountId) : nullptr;
}

// The one place that decides which split an account column stands for. Sorting, text, colour,
// editor and writing all ask here, so an edit changes the split whose account the cell showed.
BE_SPLIT *FF_TransactionTable::accountSplit(const BE_TRANSACTION *t, int type) const {
  switch (type) {
  case COLUMN_COUNTER_ACCOUNT: return BE_Transaction_GetCounterSplit(t, accountId);
  case COLUMN_CREDIT_ACCOUNT: return BE_Transaction_GetMaxCreditSplit(t);
  case COLUMN_DEBIT_ACCOUNT: return BE_Transaction_GetMaxDebitSplit(t);
  default: return nullptr;
  }
}

// False when no account is set or the cache does not know it, so amounts then count with their
// plain sign.
bool FF_TransactionTable::reverseSign() const {
  const BE_ACCOUNT *a = accountTree ? BE_Account_Tree_GetById(accountTree.get(), accountId) : nullptr;
  return a && BE_AccountType_NeedReverseSign(BE_Account_GetType(a));
}

bool FF_TransactionTable::isWithdrawal(const STV_VALUE *amount) const {
  // The reversed account type swaps the two meanings. An amount of -20 is a withdrawal in a plain
  // account and a deposit in a reversed one; for +20 it is the other way round.
  return (STV_Value_IsNegative(amount) != 0) != reverseSign();
}

stv::ValuePtr FF_TransactionTable::ownSum(const BE_TRANSACTION *t, uint32_t *commodityId) const {
  *commodityId = 0;
  return stv::ValuePtr(accountId ? BE_Transaction_SumOnAccount(t, accountId, commodityId) : nullptr);
}

FXString FF_TransactionTable::splitAmountText(const STV_VALUE *value, uint32_t id) const {
  FXString text = ffAmountText(value);
  // Without a commodity only the number is shown. Otherwise the symbol follows it, or the code
  // when the symbol is empty.
  if (id == 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Commodity %08x not found", id);
    return text;
  }
  if (const BE_COMMODITY *c = commodities ? BE_Commodity_List_GetById(commodities.get(), id) : nullptr) {
    const char *symbol = BE_Commodity_GetSymbol(c);
    const char *unit = symbol && *symbol ? symbol : BE_Commodity_GetCode(c);
    if (unit && *unit) text += " " + ffMarkupEscape(unit);
  }
  return text;
}

FXColor FF_TransactionTable::rowColor(const BE_TRANSACTION *t, int row, int col) const {
  FXColor color = getCellBackColor(row, col);
  if (matchColors) {
    // Starts at the highest value the mask allows, and the split with the lowest value decides:
    // one weakly assigned split is enough to colour the whole row as such.
    uint32_t lowest = BE_SPLIT_RTFLAGS_ASSIGN_MASK;
    const BE_SPLIT_LIST *list = BE_Transaction_GetSplitList(t);
    for (const BE_SPLIT *s = list ? BE_Split_List_First(list) : nullptr; s; s = BE_Split_List_Next(s))
      lowest = std::min(lowest, BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_ASSIGN_MASK);
    color = ffAssignColor(lowest);
  } else if (accountTypeColors) {
    const BE_SPLIT *counter = BE_Transaction_GetCounterSplit(t, accountId);
    const uint32_t id = counter ? BE_Split_GetAccountId(counter) : 0;
    const BE_ACCOUNT *a = id && accountTree ? BE_Account_Tree_GetById(accountTree.get(), id) : nullptr;
    auto *app = dynamic_cast<FF_App *>(getApp());
    if (a && app) color = app->getAccountTypeColor(static_cast<uint32_t>(BE_Account_GetType(a)));
  }
  // Comes last, so that a new row is shown as new over the colours chosen above. With a lastSeenId
  // of 120, transaction 121 is new and 120 is not; 0 turns this off.
  if (lastSeenId != 0 && BE_Transaction_GetId(t) > lastSeenId) color = ffNewRowColor(row);
  return color;
}

// Gives the amount of a cell as a value of the caller's own, or null for an empty cell. Both
// cellText and OrderKeys use it, so the rows are sorted by what the cells show.
stv::ValuePtr FF_TransactionTable::shownAmount(const BE_TRANSACTION *t, int type, uint32_t *commodityId) const {
  *commodityId = 0;
  // Without an account there is no own side to add up, so the amount column takes the first split
  // marked as fixed.
  if (type == COLUMN_AMOUNT && !accountId) {
    const BE_SPLIT *s = firstSplit(t, isFixed, 0);
    const STV_VALUE *v = s ? BE_Split_GetAmount(s) : nullptr;
    if (!v) return nullptr;
    *commodityId = BE_Split_GetCommodityId(s);
    return stv::ValuePtr(STV_Value_dup(v));
  }
  stv::ValuePtr own = ownSum(t, commodityId);
  if (!own) return own;
  // A sum of -30 in a plain account fills credit and withdrawal with 30 and leaves debit and
  // deposit empty. A sum of zero leaves both credit and debit empty.
  switch (type) {
  case COLUMN_AMOUNT: return own;
  case COLUMN_CREDIT: return STV_Value_IsNegative(own.get()) ? negated(own.get()) : nullptr;
  case COLUMN_DEBIT: return STV_Value_IsPositive(own.get()) ? std::move(own) : nullptr;
  case COLUMN_DEPOSIT:
  case COLUMN_WITHDRAWAL:
    if (isWithdrawal(own.get()) != (type == COLUMN_WITHDRAWAL)) return nullptr;
    STV_Value_Abs(own.get());
    return own;
  default: return nullptr;
  }
}

// The result is read as markup by the cell, so memos and paths are escaped here; otherwise special
// characters in them would be taken for formatting.
FXString FF_TransactionTable::cellText(const BE_TRANSACTION *t, int type) const {
  FXString text;
  switch (type) {
  // The date of an opening balance stays hidden, just as getEditor refuses to edit it.
  case COLUMN_DATE: return isOpeningBalance(t) ? text : ffDateText(BE_Transaction_GetDate(t));
  case COLUMN_MEMO: return ffMarkupEscape(BE_Transaction_GetMemo(t));
  case COLUMN_COUNTER_ACCOUNT:
  case COLUMN_CREDIT_ACCOUNT:
  case COLUMN_DEBIT_ACCOUNT: {
    const BE_SPLIT *s = accountSplit(t, type);
    const uint32_t id = s ? BE_Split_GetAccountId(s) : 0;
    const BE_ACCOUNT *a = id && accountTree ? BE_Account_Tree_GetById(accountTree.get(), id) : nullptr;
    return a ? ffMarkupEscape(ffAccountPath(a).text()) : text;
  }
  case COLUMN_AMOUNT:
  case COLUMN_CREDIT:
  case COLUMN_DEBIT:
  case COLUMN_DEPOSIT:
  case COLUMN_WITHDRAWAL: {
    uint32_t commodityId = 0;
    const stv::ValuePtr shown = shownAmount(t, type, &commodityId);
    if (!shown) return text;
    const FXString amount = splitAmountText(shown.get(), commodityId);
    // Only the amount column has to show the sign. In the other four the column itself tells the
    // direction.
    return type == COLUMN_AMOUNT ? ffAmountCell(amount, STV_Value_IsNegative(shown.get())) : ffRightCell(amount);
  }
  case COLUMN_PARTNER: {
    const uint32_t id = BE_Transaction_GetPartnerId(t);
    const BE_PARTNER *p = id && partners ? BE_Partner_List_GetById(partners.get(), id) : nullptr;
    return p ? ffMarkupEscape(ffPartnerPath(p).text()) : text;
  }
  default: return text;
  }
}

FXXTable::ColumnInfo *FF_TransactionTable::iconCell(const BE_TRANSACTION *t, int type, int row, int col,
                                                    FXColor color) const {
  const uint32_t flags = BE_Transaction_GetRuntimeFlags(t);
  // The cell wants a table it may change, hence the const_cast. The new cell belongs to the
  // caller.
  auto *cell = new ColumnInfoIcons(const_cast<FF_TransactionTable *>(this), row, col, color);
  auto add = [cell](FXIcon *icon) {
    if (icon) cell->addIcon(icon);
  };
  if (type == COLUMN_IMPORT) {
    FXIcon *icon = icons[(flags & BE_TRANSACTION_RTFLAGS_IMPORT) ? ICON_ACCEPT : ICON_REJECT];
    if (icon) {
      add(icon);
      return cell;
    }
    // Without an icon the cell is exchanged for an empty text cell, which keeps the row's colour.
    delete cell;
    return new ColumnInfoText(const_cast<FF_TransactionTable *>(this), row, col, FXString(), color);
  }
  // Each mark adds an icon for its set or its unset state, always in this order. getCellTip lists
  // its tips in the same order, so a change here has to be made there too.
  add(icons[(flags & BE_TRANSACTION_RTFLAGS_MULTISPLIT) ? ICON_MULTISPLIT : ICON_NO_MULTISPLIT]);
  add(icons[(flags & BE_TRANSACTION_RTFLAGS_MULTICURRENCY) ? ICON_MULTICURRENCY : ICON_NO_MULTICURRENCY]);
  add(icons[(flags & kUnstoredFlags) ? ICON_NEW : ICON_NOT_NEW]);
  add(icons[BE_Transaction_GetStatementId(t) ? ICON_BOOKED : ICON_NOT_BOOKED]);
  return cell;
}

FXString FF_TransactionTable::getCellTip(int row, int col, FXint x) {
  if (!holdsCell(row, col)) return FXString();
  const BE_TRANSACTION *t = getTransaction(row);
  if (!t || isBlank(t) || columnTypes.get(col) != COLUMN_FLAGS) return FXString();
  // The flag icons in their order, each with its tip when the mark is set and when not.
  static const struct {
    const char *set, *unset;
  } kTips[] = {
      {FF_N_("S: split among several accounts"), FF_N_("Not split among several accounts")},
      {FF_N_("$: amounts in more than one currency"), FF_N_("All amounts in one currency")},
      {FF_N_("N: new or changed, not saved yet"), FF_N_("Saved in the book")},
      {FF_N_("\u25cf: made from a bank statement"), FF_N_("Not made from a bank statement")},
  };
  const uint32_t flags = BE_Transaction_GetRuntimeFlags(t);
  const bool set[] = {(flags & BE_TRANSACTION_RTFLAGS_MULTISPLIT) != 0,
                      (flags & BE_TRANSACTION_RTFLAGS_MULTICURRENCY) != 0, (flags & kUnstoredFlags) != 0,
                      BE_Transaction_GetStatementId(t) != 0};
  static_assert(std::size(kTips) == sizeof(set) / sizeof(set[0]));
  // A cell built only to ask which icon lies at x, and freed on return. Its colour does not
  // matter.
  std::unique_ptr<ColumnInfo> cell(iconCell(t, COLUMN_FLAGS, row, col, 0));
  const auto *iconsCell = dynamic_cast<const ColumnInfoIcons *>(cell.get());
  const int index = iconsCell ? iconsCell->iconAt(x) : -1;
  // The pointer is beside the icons, so there is no tip.
  if (index < 0 || index >= (int)std::size(kTips)) return FXString();
  return FF_Tr(set[index] ? kTips[index].set : kTips[index].unset);
}

FXXTable::ColumnInfo *FF_TransactionTable::getColumnInfo(int row, int col) {
  if (!holdsCell(row, col)) return nullptr;
  const BE_TRANSACTION *t = getTransaction(row);
  if (!t) {
    logNoTransaction(row);
    return nullptr;
  }
  if (isBlank(t)) return new ColumnInfoText(this, row, col, FXString(), 0);
  const int type = columnTypes.get(col);
  FXColor color = rowColor(t, row, col);
  if (type == COLUMN_IMPORT || type == COLUMN_FLAGS) return iconCell(t, type, row, col, color);
  if (type == COLUMN_CREDIT_ACCOUNT || type == COLUMN_DEBIT_ACCOUNT) {
    const BE_SPLIT *s = accountSplit(t, type);
    // The account of a fixed split is not a matched one, so its cell goes back to the plain
    // background, even in a row coloured as matched or new.
    if (s && (BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_FIXED)) color = getCellBackColor(row, col);
  }
  return new ColumnInfoText(this, row, col, cellText(t, type), color);
}

// Asked twice, by getEditor before an editor opens and by writeAmount before the value is stored.
// Without an account there is no own split to write to.
bool FF_TransactionTable::amountEditable(const BE_TRANSACTION *t) const {
  return accountId != 0 && (BE_Transaction_GetRuntimeFlags(t) & kAmountLocked) == 0;
}

// Starts from the own split alone, not from the sum shown in the cell, because that split is the
// one writeAmount changes.
FXString FF_TransactionTable::editorAmountText(const BE_SPLIT *own, int type) const {
  const STV_VALUE *amount = own ? BE_Split_GetAmount(own) : nullptr;
  if (!amount) return FXString();
  stv::ValuePtr shown(STV_Value_dup(amount));
  switch (type) {
  // Only the sign is turned, so the credit editor can start with a negative number: an own amount
  // of 30 gives -30 here and 30 in the debit editor. The deposit and withdrawal editors start
  // empty when the amount belongs to the other column.
  case COLUMN_CREDIT: STV_Value_Negate(shown.get()); break;
  case COLUMN_DEBIT: break;
  default:
    if (isWithdrawal(amount) != (type == COLUMN_WITHDRAWAL)) return FXString();
    STV_Value_Abs(shown.get());
  }
  return ffAmountText(shown.get(), BE_Split_GetCommodityId(own), commodities.get());
}

// Returns null for cells that cannot be edited, among them the amount column and the icon columns,
// which end in the default case.
FXWindow *FF_TransactionTable::getEditor(int row, int col) {
  if (!holdsCell(row, col)) return nullptr;
  BE_TRANSACTION *t = getTransaction(row);
  if (!t) {
    logNoTransaction(row);
    return nullptr;
  }
  const int type = columnTypes.get(col);
  switch (type) {
  case COLUMN_DATE: {
    if (isOpeningBalance(t)) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Transaction for opening balance, not allowing editing of date");
      return nullptr;
    }
    auto *field = ffPrepareEditor(
        this, new FF_DateEdit(this, this, ID_DATE, ffDateTemplate(), FRAME_SUNKEN | FRAME_THICK), row, col);
    if (const VELK_DATE *date = BE_Transaction_GetDate(t)) field->setDate(date, false);
    field->selectAll();  // typing replaces the date
    return field;
  }
  case COLUMN_MEMO: return ffMemoCellEditor(this, ID_MEMO, row, col, BE_Transaction_GetMemo(t));
  case COLUMN_COUNTER_ACCOUNT:
  case COLUMN_CREDIT_ACCOUNT:
  case COLUMN_DEBIT_ACCOUNT: {
    auto *picker = ffPrepareEditor(this, new FF_AccountEdit(this, this, ID_ACCOUNT, 0), row, col);
    picker->reloadList();
    const BE_SPLIT *s = accountSplit(t, type);
    const uint32_t id = s ? BE_Split_GetAccountId(s) : 0;
    if (const BE_ACCOUNT *a = id && accountTree ? BE_Account_Tree_GetById(accountTree.get(), id) : nullptr)
      picker->setText(ffAccountPath(a));
    picker->selectAll();
    return picker;
  }
  case COLUMN_CREDIT:
  case COLUMN_DEBIT:
  case COLUMN_DEPOSIT:
  case COLUMN_WITHDRAWAL: {
    if (!amountEditable(t)) return nullptr;
    auto *field = ffPrepareEditor(this, new FF_ValueEdit(this, 1, this, ID_VALUE, 0), row, col);
    field->setText(editorAmountText(ownSplit(t), type));
    field->selectAll();
    return field;
  }
  case COLUMN_PARTNER: {
    auto *picker =
        ffPrepareEditor(this, new FF_PartnerEdit(this, this, ID_PARTNER, 0, 0, 0, 0, 0, 0, 0, 0, 0), row, col);
    picker->reloadList();
    const uint32_t id = BE_Transaction_GetPartnerId(t);
    if (const BE_PARTNER *p = id && partners ? BE_Partner_List_GetById(partners.get(), id) : nullptr)
      picker->setText(ffPartnerPath(p));
    picker->selectAll();
    return picker;
  }
  default: return nullptr;
  }
}

// Returns whether the split was changed. An empty text or an unknown account leaves the
// transaction as it was, so an account cannot be cleared this way.
bool FF_TransactionTable::writeAccountPath(BE_TRANSACTION *t, int type, const FXString &path, uint32_t id) {
  if (path.empty()) return false;
  if (id == 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Account [%s] not found", path.text());
    return false;
  }
  BE_SPLIT *s = accountSplit(t, type);
  if (s) assignAccount(t, s, id);
  return s != nullptr;
}

// In a journal, one amount moves between the own split and the counter split: both get it
// with opposite signs. Only for a transaction of two splits in one commodity.
bool FF_TransactionTable::writeAmount(BE_TRANSACTION *t, int type, const FXString &typed) {
  BE_SPLIT *own = ownSplit(t);
  BE_SPLIT *counter = own ? BE_Transaction_GetCounterSplit(t, accountId) : nullptr;
  // Checks everything before the first write, so a refused edit changes neither split. A counter
  // split that is the own split would receive both signs, one after the other.
  if (!amountEditable(t) || !counter || counter == own) return false;
  FXString text = typed;
  text.simplify();
  STV_VALUE *raw = nullptr;
  BE_COMMODITY *named = nullptr;
  if (BE_Utils_AmountFromString(text.text(), commodities.get(), &raw, &named) < 0 || !raw) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad amount");
    return false;
  }
  // From here on the parsed value is freed on every way out.
  stv::ValuePtr ownValue(raw);
  // The counterpart of isWithdrawal. A withdrawal of 50 in a plain account stores -50 in the own
  // split and 50 in the counter split; in a reversed account the signs are swapped.
  bool negateOwn = false;
  switch (type) {
  case COLUMN_CREDIT: negateOwn = true; break;
  case COLUMN_DEBIT: negateOwn = false; break;
  case COLUMN_DEPOSIT: negateOwn = reverseSign(); break;
  default: negateOwn = !reverseSign();  // a withdrawal
  }
  if (negateOwn) STV_Value_Negate(ownValue.get());
  BE_Split_SetAmount(own, ownValue.get());
  BE_Split_SetAmount(counter, negated(ownValue.get()).get());
  for (BE_SPLIT *s : {own, counter}) {
    // The commodity changes only if the typed text names one, and then in both splits, so that
    // they stay in a common commodity.
    if (named) BE_Split_SetCommodityId(s, BE_Commodity_GetId(named));
    BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
  }
  BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED | BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
  return true;
}

// A text that names no partner is refused, as in the statement table; an empty text clears it.
bool FF_TransactionTable::writePartner(BE_TRANSACTION *t, const FXString &typed, uint32_t id) {
  FXString text = typed;
  text.simplify();
  if (!text.empty() && id == 0) {
    FF_ShowInputError(this, nullptr, FF_N_("The input does not reference a known partner."));
    return false;
  }
  // An empty text stores 0 whatever id the picker reports.
  BE_Transaction_SetPartnerId(t, text.empty() ? 0 : id);
  BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED);
  return true;
}

void FF_TransactionTable::setFromEditor(ColumnInfo *info, FXWindow *editor) {
  const int row = info->getRow(), col = info->getColumn();
  if (!holdsCell(row, col)) return;
  BE_TRANSACTION *t = getTransaction(row);
  if (!t) {
    logNoTransaction(row);
    return;
  }
  // The owner stores the change against the transaction as the row showed it.
  keepShownVersion(t);
  const int type = columnTypes.get(col);
  // Becomes false when the column cannot be edited or the editor is not of the class the column
  // uses. Input that is refused, such as a bad date, leaves it true.
  bool expected = true;
  switch (type) {
  case COLUMN_DATE:
    if (auto *field = dynamic_cast<FF_DateEdit *>(editor)) {
      VELK_DATE *raw = nullptr;
      if (field->getDate(&raw)) {
        // The editor hands over a date that has to be freed here.
        velk::DatePtr date(raw);
        BE_Transaction_SetDate(t, date.get());
        BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED);
        rebuild();
      }
    } else
      expected = false;
    break;
  case COLUMN_MEMO:
    if (auto *field = dynamic_cast<FXTextField *>(editor)) {
      readBookData();
      const FXString text = ffMemoFromCell(field, BE_Transaction_GetMemo(t));
      // An empty memo is stored as none, not as an empty text.
      BE_Transaction_SetMemo(t, text.empty() ? nullptr : text.text());
      BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MODIFIED);
      rebuild();
    } else
      expected = false;
    break;
  case COLUMN_COUNTER_ACCOUNT:
    if (auto *picker = dynamic_cast<FF_AccountEdit *>(editor)) {
      const uint32_t id = picker->getAccountId();
      readBookData();
      if (id == 0) {
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No account id");
      } else {
        if (BE_SPLIT *counter = BE_Transaction_GetCounterSplit(t, accountId)) assignAccount(t, counter, id);
        rebuild();
      }
    } else
      expected = false;
    break;
  case COLUMN_CREDIT_ACCOUNT:
  case COLUMN_DEBIT_ACCOUNT:
    if (auto *picker = dynamic_cast<FF_AccountEdit *>(editor)) {
      const FXString path = picker->getText();
      const uint32_t id = picker->getAccountId();
      readBookData();
      writeAccountPath(t, type, path, id);
      rebuild();
    } else
      expected = false;
    break;
  case COLUMN_CREDIT:
  case COLUMN_DEBIT:
  case COLUMN_DEPOSIT:
  case COLUMN_WITHDRAWAL:
    if (auto *field = dynamic_cast<FF_ValueEdit *>(editor)) {
      // The rebuild follows even if the amount was refused, so the cell shows the stored value
      // again and not the typed one.
      writeAmount(t, type, field->getText());
      rebuild();
    } else
      expected = false;
    break;
  case COLUMN_PARTNER:
    if (auto *picker = dynamic_cast<FF_PartnerEdit *>(editor)) {
      writePartner(t, picker->getText(), picker->getPartnerId());
      readBookData();
      rebuild();
    } else
      expected = false;
    break;
  default: expected = false;
  }
  if (expected) {
    // getTransaction has already cleared the row's pending mark, so the flags must be renewed
    // here. A typed amount that names another commodity, for example, can change the multicurrency
    // mark.
    updateTransactionFlags(t);
    // The row stays where it is; the journal's order may no longer hold.
    journalChanged();
  }
}

void FF_TransactionTable::releaseEditor(int row, int col, FXWindow *editor) {
  // Read again at the end of each edit, whether it changed something or not, so that the names
  // shown next come from the book's present accounts, commodities and partners.
  readBookData();
  FXXTable::releaseEditor(row, col, editor);
}
