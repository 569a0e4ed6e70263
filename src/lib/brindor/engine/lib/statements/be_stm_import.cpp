// Import of a banking context: statements and transfers day by day with duplicate
// suppression, updates of sent transfers, bank balances, all in one edit.
#include "engine/lib/statements/be_stm_import.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book_fieldreads.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_statement_fns.h>
#include <engine/lib/statements/be_stm_day_p.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>
#include <zentavo/balance.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>
#include <strovia/holders.h>

namespace {

constexpr int kStmImportTransferTable = BE_BOOK_TABLE_TYPE_BANKTRANSFER;
constexpr uint32_t kStmImportProgressFlags = VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_SHOW_PROGRESS |
                                    VELK_GUI_PROGRESS_ALLOW_ABORT;

// The parent id of the steps of one part of a file: they show no display of their own, the
// display of the file's import stands for them (a file of many parts would show hundreds).
constexpr uint32_t kStepsOfAPart = UINT32_MAX;

// A progress display ended on every way out.
class StmImportProgress {
public:
  StmImportProgress(const char *title, const char *text, uint64_t total, uint32_t parentId)
      : id_(parentId == kStepsOfAPart ? 0
                                      : VELK_Gui_ProgressStart(kStmImportProgressFlags, title, text, total, parentId)) {}
  // Id 0 (no display) would address the caller's display: it is left alone.
  ~StmImportProgress() {
    if (id_) VELK_Gui_ProgressEnd(id_);
  }
  StmImportProgress(const StmImportProgress &) = delete;
  StmImportProgress &operator=(const StmImportProgress &) = delete;
  // 0, or VELK_ERROR_USER_ABORTED (logged) when the user aborted.
  int advance() {
    if (id_ && VELK_Gui_ProgressAdvance(id_, VELK_GUI_PROGRESS_ONE) == VELK_ERROR_USER_ABORTED) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "User aborted");
      return VELK_ERROR_USER_ABORTED;
    }
    return 0;
  }

private:
  uint32_t id_;
};

// The stored statements one import has dealt with so far, by table: those it stored, and those
// it paired with one of its bookings as that booking's duplicate. The duplicate check compares
// with what the book held before the import only, each stored booking accounting for one
// imported booking, also when several account infos (accounts of one file put into one bank
// account) go into one bank account, or one account info is stored in parts: bookings of one
// import never drop each other. The ids are kept in a sorted vector (a few bytes each, as an
// import may store hundreds of thousands).
class UsedByImport {
public:
  void add(int tableType, uint32_t dbId) { used_[tableType].push_back(dbId); }
  // A statement the import stored.
  void addStored(int tableType, uint32_t dbId) {
    add(tableType, dbId);
    ++stored_[tableType];
  }
  int storedCount(int tableType) const {
    auto it = stored_.find(tableType);
    return it == stored_.end() ? 0 : it->second;
  }
  bool contains(int tableType, uint32_t dbId) {
    auto it = used_.find(tableType);
    if (it == used_.end()) return false;
    it->second.sortNewIds();
    return std::binary_search(it->second.ids.begin(), it->second.ids.end(), dbId);
  }

private:
  struct Ids {
    std::vector<uint32_t> ids;
    size_t sorted = 0;  // the first ids already in order
    void push_back(uint32_t id) { ids.push_back(id); }
    // The ids added since the last look merged into the sorted ones.
    void sortNewIds() {
      if (sorted == ids.size()) return;
      std::sort(ids.begin() + long(sorted), ids.end());
      std::inplace_merge(ids.begin(), ids.begin() + long(sorted), ids.end());
      sorted = ids.size();
    }
  };
  std::map<int, Ids> used_;
  std::map<int, int> stored_;
};

// The booking days of one account info in the order their dates first occur.
class DayList {
public:
  // Takes the statement over and files it under its date (else its valuta date).
  int add(be::StatementPtr statement) {
    const VELK_DATE *date = BE_Statement_GetDate(statement.get());
    if (!date) {
      date = BE_Statement_GetValutaDate(statement.get());
      if (!date) {
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Statement has no date!");
        return VELK_ERROR_INVALID;
      }
      // The hash is that of the statement as the bank sent it, without a date.
      if (int rv = BE_Statement_GenerateHash(statement.get()); rv < 0) return rv;
      BE_Statement_SetDate(statement.get(), date);
      date = BE_Statement_GetDate(statement.get());
    }
    const int key = keyOf(date);
    auto it = index_.find(key);
    if (it == index_.end()) {
      it = index_.emplace(key, days_.size()).first;
      days_.emplace_back(BE_StatementDay_new(VELK_Date_GetDay(date), VELK_Date_GetMonth(date), VELK_Date_GetYear(date)));
      values_.emplace_back();
    }
    DayValues &values = values_[it->second];
    if (const STV_VALUE *value = BE_Statement_GetValue(statement.get()))
      values.values.push_back(value);
    else
      values.anyWithout = true;
    BE_StatementDay_AddImportedStatement(days_[it->second].get(), statement.release());
    return 0;
  }
  const std::vector<be::StatementDayPtr> &days() const { return days_; }
  // The imported values of each day in order, for mightMatch (once every statement is added).
  void sortValues() {
    for (DayValues &day : values_)
      std::sort(day.values.begin(), day.values.end(),
                [](const STV_VALUE *a, const STV_VALUE *b) { return STV_Value_Compare(a, b) < 0; });
  }
  // Whether a stored statement of that date and value may match an imported one: it must be
  // of a day of the import, and a value it has must be one of that day's imported values
  // (unless an imported statement of the day has none). The comparison tells every other
  // stored statement apart from all of them.
  bool mightMatch(int date, const STV_VALUE *value) const {
    if (!date) return false;
    auto it = index_.find(date);
    if (it == index_.end()) return false;
    const DayValues &day = values_[it->second];
    return !value || day.anyWithout ||
           std::binary_search(day.values.begin(), day.values.end(), value,
                              [](const STV_VALUE *a, const STV_VALUE *b) { return STV_Value_Compare(a, b) < 0; });
  }
  // The day of date (BE_Statement_ComparedDate form), or NULL when the import has none.
  BE_STATEMENTDAY *find(int date) const {
    auto it = index_.find(date);
    return it == index_.end() ? nullptr : days_[it->second].get();
  }
  // First and last date as "YYYYMMDD" keys; the list must not be empty.
  int firstKey() const { return index_.begin()->first; }
  int lastKey() const { return index_.rbegin()->first; }
  static int keyOf(const VELK_DATE *date) { return BE_Statement_ComparedDate(date); }

private:
  // The values of a day's imported statements (they stay in the day until the stored ones
  // are read), and whether one of them has none.
  struct DayValues {
    std::vector<const STV_VALUE *> values;
    bool anyWithout = false;
  };
  std::vector<be::StatementDayPtr> days_;
  std::vector<DayValues> values_;
  std::map<int, size_t> index_;
};

// Converts a banking transaction and files it; the statement carries bankAccountId. Its hash
// is made when it is stored: most statements of a repeated download are dropped unhashed.
int convertInto(const ZV_TRANSACTION *t, uint32_t bankAccountId, DayList &days) {
  be::StatementPtr statement(BE_Statement_new());
  be_stm::fillStatement(t, statement.get());
  BE_Statement_SetBankAccountId(statement.get(), bankAccountId);
  return days.add(std::move(statement));
}

// The transactions of one account info by booking day, the days in the order their dates
// first occur. The statements are made from them part by part, so that a file of any length
// never has all its statements in memory at once.
class DayPlan {
public:
  // Files the transaction under its date (else its valuta date) → false when it has neither.
  bool add(const ZV_TRANSACTION *t) {
    const VELK_DATE *date = ZV_Transaction_GetDate(t) ? ZV_Transaction_GetDate(t) : ZV_Transaction_GetValutaDate(t);
    if (!date) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Statement has no date!");
      return false;
    }
    auto [it, added] = index_.emplace(DayList::keyOf(date), days_.size());
    if (added) days_.emplace_back();
    days_[it->second].push_back(t);
    return true;
  }
  const std::vector<std::vector<const ZV_TRANSACTION *>> &days() const { return days_; }

private:
  std::vector<std::vector<const ZV_TRANSACTION *>> days_;
  std::unordered_map<int, size_t> index_;
};

// Step 2 of the import: the transactions of the account info sorted into days. Transactions
// that cannot be filed are all tried, then the whole account info fails with -1 before
// anything of it is stored.
int planDays(ZV_IMEXPORTER_ACCOUNTINFO *info, int tableType, bool extracting, uint32_t progressId, DayPlan &plan) {
  int failures = 0;
  if (tableType == kStmImportTransferTable) {
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeTransfer, 0);
         t; t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeTransfer, 0)) {
      if (ZV_Transaction_GetIdForApplication(t) != 0) {
        // Sent by the book itself: its state is updated, it is never added.
        if (extracting) VELK_LOG_INFO(BE_LOGDOMAIN, "Has idForApplication, not adding, will update later");
        continue;
      }
      if (!plan.add(t)) {
        if (extracting)
          VELK_LOG_WARN(BE_LOGDOMAIN, "Could not import transfer (%d)", VELK_ERROR_INVALID);
        else
          VELK_LOG_WARN(BE_LOGDOMAIN, "Could not import transaction (%d)", VELK_ERROR_INVALID);
        ++failures;
      }
    }
  } else {
    const int total = ZV_ImExporterAccountInfo_GetTransactionCount(info, ZV_Transaction_TypeStatement, 0);
    StmImportProgress progress("Transforming Transactions", "Transforming statements", total, progressId);
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0);
         t; t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStatement, 0)) {
      if (!plan.add(t)) {
        VELK_LOG_WARN(BE_LOGDOMAIN, "Could not import transaction (%d)", VELK_ERROR_INVALID);
        ++failures;
      }
      if (int rv = progress.advance(); rv < 0) return rv;
    }
  }
  if (failures) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Some transactions could not be imported");
    return VELK_ERROR_GENERIC;
  }
  return 0;
}

// What the read of the stored statements files into: the days, and the statements this import
// stored or paired already (NULL for an import of one account info), which are not compared
// with again.
struct SavedTarget {
  const DayList *days;
  int tableType;
  UsedByImport *usedByImport;
};

int mightMatch(int date, const STV_VALUE *value, void *userData) {
  return static_cast<const SavedTarget *>(userData)->days->mightMatch(date, value) ? 1 : 0;
}

// Files a stored statement under its day; statements of dates the import does not have, and
// those the import used already, are dropped.
int addSavedStatement(uint32_t dbId, const BE_STATEMENT_COMPARED *fields, void *userData) {
  const SavedTarget *target = static_cast<const SavedTarget *>(userData);
  if (target->usedByImport && target->usedByImport->contains(target->tableType, dbId)) return 0;
  if (BE_STATEMENTDAY *day = target->days->find(fields->date)) BE_StatementDay_AddSavedStatement(day, dbId, fields);
  return 0;
}

// The stored statements of the import's days that can match its statements: those of the
// bank account and those without one (the comparison tells bank accounts apart, so others
// never match). A read over the import's date range for each of the two, each along the
// bank account's index in id order (one read of both would be sorted by SQLite); a stored
// statement is only compared, so no record is made of it, and its compared fields beyond the
// date and value are read only when these leave it a chance to match.
int readSavedStatements(BE_BOOK *book, int tableType, uint32_t bankAccountId, DayList &days,
                        UsedByImport *usedByImport) {
  if (days.days().empty()) return 0;
  days.sortValues();
  SavedTarget target{&days, tableType, usedByImport};
  char query[160];
  for (const uint32_t account : {bankAccountId, 0u}) {
    if (bankAccountId)
      snprintf(query, sizeof(query), "($bankAccountId==%u) && ($date>=\"%08d\") && ($date<=\"%08d\")", account,
               days.firstKey(), days.lastKey());
    else
      snprintf(query, sizeof(query), "($date>=\"%08d\") && ($date<=\"%08d\")", days.firstKey(), days.lastKey());
    int rv = BE_Book_ReadComparedStatements(book, tableType, query, mightMatch, addSavedStatement, &target);
    if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the stored statements to compare (%d)", rv);
      return rv;
    }
    if (!bankAccountId) return 0;
  }
  // The two reads in one id order, so that a day's first match is the one it always was.
  for (const be::StatementDayPtr &day : days.days()) BE_StatementDay_SortSaved(day.get());
  return 0;
}

// Drops every imported statement of the day that a stored booking accounts for: of n
// identical imported bookings against s identical stored ones, n - s stay (none when s >= n).
// → the statements dropped.
int suppressDuplicates(BE_STATEMENTDAY *day, int tableType, UsedByImport *usedByImport) {
  int dropped = 0;
  BE_STATEMENT *next = nullptr;
  for (BE_STATEMENT *st = BE_Statement_List_First(day->imported.get()); st; st = next) {
    next = BE_Statement_List_Next(st);
    BE_Statement_PrepareCompare(st);
    uint32_t pairedId = 0;
    if (BE_StatementDay_TakeSavedMatch(day, st, &pairedId)) {
      if (usedByImport) usedByImport->add(tableType, pairedId);
      BE_Statement_List_Del(st);
      BE_Statement_free(st);
      dropped++;
    }
  }
  return dropped;
}

// Stores (or, when extracting, only hands over) what is left of the day.
int storeDay(BE_BOOK *book, int tableType, uint32_t bankAccountId, BE_STATEMENTDAY *day,
             BE_STATEMENT_LIST *newStatements, bool extracting, UsedByImport *usedByImport) {
  while (BE_STATEMENT *first = BE_Statement_List_First(day->imported.get())) {
    be::StatementPtr st(first);
    BE_Statement_List_Del(first);
    BE_Statement_SetBankAccountId(st.get(), bankAccountId);
    if (!BE_Statement_GetHash(st.get())) {
      if (int rv = BE_Statement_GenerateHash(st.get()); rv < 0) {
        VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to compute the statement's hash (%d)", rv);
        return rv;
      }
    }
    if (!extracting) {
      int rv = BE_Book_AddStatement(book, tableType, st.get(), 0);
      if (rv < 0) {
        VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the statement (%d)", rv);
        return rv;
      }
      if (usedByImport) usedByImport->addStored(tableType, BE_Statement_GetDbId(st.get()));
    }
    if (newStatements) BE_Statement_List_Add(st.release(), newStatements);
  }
  return 0;
}

// The statements made and compared at once: enough that a part's read of the stored statements
// is worth its query, few enough that a file of any length takes little memory.
constexpr size_t kStatementsPerPart = 4096;

// usedByImport (NULL for a single account info) collects what the import stores or pairs, and
// what it holds is not compared with. The days are converted, compared and stored in parts of
// whole days, in their order: a part's stored statements are of other days than the next
// part's, so the parts of one account info never compare with each other.
int importOrExtract(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *info, BE_STATEMENT_LIST *newStatements,
                    int tableType, uint32_t bankAccountId, uint32_t progressId, bool extracting,
                    UsedByImport *usedByImport) {
  if (BE_Book_IsTableOpen(book, tableType) == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table type %d not open", tableType);
    return VELK_ERROR_NOT_OPEN;
  }
  DayPlan plan;
  int rv = planDays(info, tableType, extracting, progressId, plan);
  if (rv < 0 || plan.days().empty()) return rv;

  StmImportProgress progress("Importing days", "Importing daily statements", plan.days().size(), progressId);
  int duplicates = 0;
  for (size_t next = 0; next < plan.days().size();) {
    DayList days;
    for (size_t count = 0; next < plan.days().size() && count < kStatementsPerPart; next++) {
      for (const ZV_TRANSACTION *t : plan.days()[next])
        if ((rv = convertInto(t, bankAccountId, days)) < 0) return rv;
      count += plan.days()[next].size();
    }
    rv = readSavedStatements(book, tableType, bankAccountId, days, usedByImport);
    if (rv < 0) return rv;
    for (const be::StatementDayPtr &day : days.days()) {
      duplicates += suppressDuplicates(day.get(), tableType, usedByImport);
      rv = storeDay(book, tableType, bankAccountId, day.get(), newStatements, extracting, usedByImport);
      if (rv < 0) return rv;
      rv = progress.advance();
      if (rv < 0) return rv;
    }
  }
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "%d imported statements already stored", duplicates);
  return 0;
}

std::string text(const VELK_DATE *date) {
  char buf[16] = "";
  if (date)
    snprintf(buf, sizeof(buf), "%04d-%02d-%02d", VELK_Date_GetYear(date), VELK_Date_GetMonth(date),
             VELK_Date_GetDay(date));
  return buf;
}

// The currency of the bank account: its own, else that of its stored balance ("" when neither
// names one).
std::string accountCurrency(BE_BOOK *book, uint32_t bankAccountId, const BE_BANKBALANCE *stored) {
  BE_BANKACCOUNT *read = nullptr;
  if (BE_Book_ReadBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccountId, &read) >= 0 && read) {
    be::BankAccountPtr account(read);
    if (be_stm::hasText(BE_BankAccount_GetCurrency(account.get())))
      return BE_BankAccount_GetCurrency(account.get());
  }
  if (stored && be_stm::hasText(BE_BankBalance_GetCurrency(stored)))
    return BE_BankBalance_GetCurrency(stored);
  return "";
}

// The latest balance of one type into its balance table; nothing when there is none, or when
// its currency is not the account's.
int importBalance(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *info, int balanceType, int tableType,
                  uint32_t bankAccountId) {
  const ZV_BALANCE *zb =
      ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(info), balanceType);
  if (!zb || !ZV_Balance_GetValue(zb)) return 0;

  be::BankBalancePtr balance;
  char query[48];
  snprintf(query, sizeof(query), "$accountId==%u", bankAccountId);
  STV_OBJECT *object = nullptr;
  if (BE_Book_GetFirstObjectForQuery(book, tableType, query, &object) >= 0 && object) {
    stv::ObjectPtr ownedObject(object);
    BE_BANKBALANCE *stored = nullptr;
    if (BE_BankBalance_fromObject(object, &stored) >= 0 && stored) {
      BE_BankBalance_SetDbId(stored, STV_Object_GetObjectId(object));
      balance.reset(stored);
    }
  }
  const ZV_VALUE *zvalue = ZV_Balance_GetValue(zb);
  const std::string currency = accountCurrency(book, bankAccountId, balance.get());
  const char *given = ZV_Value_GetCurrency(zvalue);
  if (!currency.empty() && be_stm::hasText(given) && currency != given) {
    // Another currency's balance (an older file of the account, say) is no balance of it.
    VELK_LOG_WARN(BE_LOGDOMAIN, "The balance of %s in %s is not stored: the bank account's currency is %s",
                  text(ZV_Balance_GetDate(zb)).c_str(), given, currency.c_str());
    return 0;
  }
  if (!balance) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Creating new balance");
    balance.reset(BE_BankBalance_new());
    BE_BankBalance_SetAccountId(balance.get(), bankAccountId);
  }
  stv::ValuePtr value(be_stm::valueFromBanking(zvalue));
  BE_BankBalance_SetValue(balance.get(), value.get());
  BE_BankBalance_SetCurrency(balance.get(), ZV_Value_GetCurrency(zvalue));
  BE_BankBalance_SetDate(balance.get(), ZV_Balance_GetDate(zb));
  int rv;
  if (BE_BankBalance_GetId(balance.get())) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Updating balance");
    rv = BE_Book_WriteBankBalance(book, tableType, balance.get(), 0);
  } else {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Adding balance");
    rv = BE_Book_AddBankBalance(book, tableType, balance.get(), 0);
  }
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the bank balance (%d)", rv);
  return rv;
}

int importAccountInfo(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *info, BE_STATEMENT_LIST *newStatements,
                      uint32_t progressId, UsedByImport *usedByImport) {
  const uint32_t bankAccountId = ZV_ImExporterAccountInfo_GetAccountId(info);
  int rv = importOrExtract(book, info, newStatements, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, bankAccountId, progressId,
                           false, usedByImport);
  if (rv < 0) return rv;
  BE_StatementImport_UpdateTransfers(book, info, kStmImportTransferTable, bankAccountId, progressId);
  rv = importOrExtract(book, info, nullptr, kStmImportTransferTable, bankAccountId, progressId, false,
                       usedByImport);
  if (rv < 0) return rv;
  rv = importBalance(book, info, ZV_Balance_TypeBooked, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, bankAccountId);
  if (rv < 0) return rv;
  return importBalance(book, info, ZV_Balance_TypeNoted, BE_BOOK_TABLE_TYPE_NOTEDBALANCE, bankAccountId);
}

}  // namespace

int BE_StatementImport_ImportTransactions(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                          BE_STATEMENT_LIST *newStatements, int tableType,
                                          uint32_t bankAccountId, uint32_t progressId) {
  return importOrExtract(book, accountInfo, newStatements, tableType, bankAccountId, progressId, false, nullptr);
}

int BE_StatementImport_ExtractNewStatements(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                            int tableType, uint32_t bankAccountId,
                                            BE_STATEMENT_LIST *newStatements, uint32_t progressId) {
  VELK_ASSERT(newStatements);
  return importOrExtract(book, accountInfo, newStatements, tableType, bankAccountId, progressId, true, nullptr);
}

int BE_StatementImport_UpdateTransfers(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo, int,
                                       uint32_t, uint32_t) {
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(accountInfo, ZV_Transaction_TypeTransfer, 0);
       t; t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeTransfer, 0)) {
    const uint32_t transferId = ZV_Transaction_GetIdForApplication(t);
    if (transferId == 0) continue;
    VELK_LOG_INFO(BE_LOGDOMAIN, "Updating transfer %u", transferId);
    BE_STATEMENT *read = nullptr;
    if (BE_Book_ReadStatement(book, kStmImportTransferTable, transferId, &read) < 0 || !read) {
      VELK_LOG_WARN(BE_LOGDOMAIN, "Transfer not found (%u)", transferId);
      continue;
    }
    be::StatementPtr transfer(read);
    const int bankingStatus = ZV_Transaction_GetStatus(t);
    const int oldStatus = BE_Statement_GetStatus(transfer.get());
    const int newStatus = be_stm::statusFromBanking(bankingStatus);
    VELK_LOG_INFO(BE_LOGDOMAIN, "Setting status of statement %u to %d (%s), was %d (%s) [%d, %s]",
                  transferId, newStatus, BE_Statement_Status_toString(newStatus), oldStatus,
                  BE_Statement_Status_toString(oldStatus), bankingStatus,
                  ZV_Transaction_Status_toString(bankingStatus));
    BE_Statement_SetStatus(transfer.get(), newStatus);
    VELK_LOG_INFO(BE_LOGDOMAIN, "Status of transaction %u is now %d (%s)", transferId,
                  BE_Statement_GetStatus(transfer.get()),
                  BE_Statement_Status_toString(BE_Statement_GetStatus(transfer.get())));
    if (ZV_Transaction_GetGroupId(t) != 0) BE_Statement_SetGroupId(transfer.get(), ZV_Transaction_GetGroupId(t));
    int rv = BE_Book_WriteStatement(book, kStmImportTransferTable, transfer.get(), 0);
    if (rv < 0) VELK_LOG_WARN(BE_LOGDOMAIN, "Unable to write new transfer status (%d)", rv);
  }
  return 0;
}

namespace {

// Frees the statements appended to list after last (all of them when last is NULL).
void dropAppendedAfter(BE_STATEMENT_LIST *list, BE_STATEMENT *last) {
  if (!list) return;
  BE_STATEMENT *st = last ? BE_Statement_List_Next(last) : BE_Statement_List_First(list);
  while (st) {
    BE_STATEMENT *next = BE_Statement_List_Next(st);
    BE_Statement_List_Del(st);
    BE_Statement_free(st);
    st = next;
  }
}

// Imports every account info of the context that has a bank account inside the caller's edit.
int importAccountInfos(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context, BE_STATEMENT_LIST *newStatements,
                       uint32_t progressId, UsedByImport *usedByImport) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(context); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    if (ZV_ImExporterAccountInfo_GetAccountId(info) == 0) {
      // Without a bank account its balances would overwrite those of every other account
      // info without one, and its statements would belong to no account. The others are
      // still imported: a warning, the caller says when that leaves nothing.
      VELK_LOG_WARN(BE_LOGDOMAIN,
                    "No bank account assigned to account info (bank code [%s], account number [%s], "
                    "IBAN [%s]), not imported",
                    ZV_ImExporterAccountInfo_GetBankCode(info) ? ZV_ImExporterAccountInfo_GetBankCode(info) : "",
                    ZV_ImExporterAccountInfo_GetAccountNumber(info) ? ZV_ImExporterAccountInfo_GetAccountNumber(info) : "",
                    ZV_ImExporterAccountInfo_GetIban(info) ? ZV_ImExporterAccountInfo_GetIban(info) : "");
      continue;
    }
    int rv = importAccountInfo(book, info, newStatements, progressId, usedByImport);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to import the statements of an account (%d)", rv);
      return rv;
    }
  }
  return 0;
}

}  // namespace

// An import of several contexts (the parts of one file) in one edit.
struct BE_STATEMENT_IMPORT {
  explicit BE_STATEMENT_IMPORT(BE_BOOK *book) : book(book), edit(book, 1) {}
  BE_BOOK *book;
  be::EditGuard edit;
  UsedByImport usedByImport;
  bool failed = false;
  // One display for the whole file, a step per part; none for a single context.
  std::unique_ptr<StmImportProgress> progress;
};

int BE_StatementImport_ImportContext(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context,
                                     BE_STATEMENT_LIST *newStatements, uint32_t progressId) {
  BE_STATEMENT *last = newStatements ? BE_Statement_List_Last(newStatements) : nullptr;
  BE_STATEMENT_IMPORT run(book);
  int rv = run.edit.begin();
  if (rv >= 0) rv = importAccountInfos(book, context, newStatements, progressId, &run.usedByImport);
  if (rv >= 0) rv = run.edit.finish();  // else the edit is discarded
  // Statements of a discarded edit are not in the book; handing them on would let a caller
  // book or write records that do not exist.
  if (rv < 0) dropAppendedAfter(newStatements, last);
  return rv;
}

int BE_StatementImport_Begin(BE_BOOK *book, BE_STATEMENT_IMPORT **import) {
  auto run = std::make_unique<BE_STATEMENT_IMPORT>(book);
  int rv = run->edit.begin();
  if (rv < 0) return rv;
  run->progress = std::make_unique<StmImportProgress>("Importing Statements", "Importing the file's statements part by part",
                                                      0, 0);
  *import = run.release();
  return 0;
}

int BE_StatementImport_AddContext(BE_STATEMENT_IMPORT *import, ZV_IMEXPORTER_CONTEXT *context) {
  VELK_ASSERT(import);
  if (import->failed) return VELK_ERROR_GENERIC;
  int rv = importAccountInfos(import->book, context, nullptr, kStepsOfAPart, &import->usedByImport);
  if (rv >= 0) rv = import->progress->advance();
  if (rv < 0) import->failed = true;
  return rv;
}

int BE_StatementImport_Finish(BE_STATEMENT_IMPORT *import, int *storedCount) {
  VELK_ASSERT(import);
  if (storedCount) *storedCount = 0;
  if (import->failed) return VELK_ERROR_GENERIC;
  int rv = import->edit.finish();
  if (rv >= 0 && storedCount) *storedCount = import->usedByImport.storedCount(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  return rv;
}

void BE_StatementImport_free(BE_STATEMENT_IMPORT *import) { delete import; }
