// The HTML split report: per account group a table of deposit, withdrawal and balance per
// account, built on the first-generation report model and the HTML table builder.
#include <engine/lib/exchange/report/br_report.h>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/exchange/report/be_book_report.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_split_fns.h>
#include <engine/lib/exchange/report/br_report_cfg.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/lib/exchange/report/br_report_record_columns.h>
#include <engine/plugins/report/htmlbase/br_report_cfg_htmlbase.h>
#include <engine/plugins/report/htmlbase/htmlbase.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/decimal_text.h>
#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/syncio.h>
#include <velkano/text.h>

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_account_index_p.h"
#include "engine/lib/exchange/report/be_book_report_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/plugins/report/br_report_builder_p.h"

namespace {

struct Section {
  uint32_t flag;
  int accountGroup;
  bool negate;
  const char *headingKey;
  // Heads of the two sums and the balance; NULL keeps the report's own (deposit, withdrawal).
  const char *columnKeys[3];
};

constexpr int kIncomeGroup = 3;
constexpr int kExpenseGroup = 4;

// In the order the document shows them. Income is shown negated: what was earned counts up,
// what was given back down; expenses count up, refunds down.
constexpr Section kSections[] = {
    {BR_REPORT_SPLIT_ASSETS, 0, false, "REPORT_HEADER|Assets", {}},
    {BR_REPORT_SPLIT_LIABILITIES, 1, true, "REPORT_HEADER|Liabilities", {}},
    {BR_REPORT_SPLIT_INCOME, kIncomeGroup, true, "REPORT_HEADER|Income",
     {"REPORT_COLUMN|Earned", "REPORT_COLUMN|Given back", "REPORT_COLUMN|Net income"}},
    {BR_REPORT_SPLIT_EXPENSE, kExpenseGroup, false, "REPORT_HEADER|Expense",
     {"REPORT_COLUMN|Spent", "REPORT_COLUMN|Refunded", "REPORT_COLUMN|Net expenses"}},
    {BR_REPORT_SPLIT_EQUITY, 2, false, "REPORT_HEADER|Equity", {}},
};

const char *splitReportTr(const char *key) { return VELK_I18N_Translate("brindor", key); }

// An amount as the report's cells show it: two decimals, the thousands grouped.
std::string splitReportAmount(const STV_VALUE *value) {
  velk::BufferPtr buf = velk::newBuffer(64);
  STV_Value_toLocalHumanReadableString(value, buf.get(), 2);
  return velk::groupDigits(VELK_Buffer_GetStart(buf.get()), "\u00a0");
}

// One section's table from the sums of every account group. With sums rolled up to the
// parents the rows go by path, so that a parent stands above its children; else by balance.
int writeSection(const be_book_report_detail::AccountSums &sums, const Section &section,
                 be_book_detail::AccountIndex *accounts, bool rolledUp, VELK_SYNCIO *stream) {
  br::ReportDataPtr data(BR_Report_Data_new());
  BR_Report_Data_SetSubTitle(data.get(), VELK_I18N_Translate("brindor", section.headingKey));
  br::ReportCfgPtr cfg(BR_Report_Cfg_new());
  if (section.negate)
    BR_Report_Cfg_AddFlags(cfg.get(), BR_REPORT_CFG_FLAGS_NEGATE);
  BR_Report_Cfg_SetColumnList(cfg.get(), BE_Split_CreateReportColumnList());
  BE_Book_Report_CreateColumns(nullptr, cfg.get(), data.get());
  sums.fill(data.get(), cfg.get(), section.accountGroup, accounts);

  BE_Book_Report_ToFlatCategoryList(nullptr, data.get(), BE_BOOK_REPORT_FLAT_DEPOSIT |
                                                             BE_BOOK_REPORT_FLAT_WITHDRAWAL |
                                                             BE_BOOK_REPORT_FLAT_BALANCE);
  if (rolledUp)
    BR_Report_Data_SortStringByIdx(data.get(), 1, 0);
  else
    BR_Report_Data_SortValueByIdx(data.get(), 0, 3);
  BR_Report_Data_AdjustAxisRange(data.get(), 1);
  // Column 0 is the account; the sums follow it.
  BR_REPORT_AXIS *axis = BR_Report_Axis_List_First(BR_Report_Data_GetAxisList(data.get()));
  for (const char *key : section.columnKeys) {
    axis = axis ? BR_Report_Axis_List_Next(axis) : nullptr;
    if (axis && key)
      BR_Report_Axis_SetLabel(axis, splitReportTr(key));
  }

  br::ReportCfgHtmlBasePtr options(BR_Report_Cfg_HtmlBase_new());
  BR_Report_Cfg_HtmlBase_SetFlags(options.get(), BR_REPORT_HTMLBASE_FLAGS_LOCALNUMBERS |
                                                     BR_REPORT_HTMLBASE_FLAGS_TITLES |
                                                     BR_REPORT_HTMLBASE_FLAGS_NEGATIVERED |
                                                     BR_REPORT_HTMLBASE_FLAGS_GROUPDIGITS);
  BR_Report_Cfg_HtmlBase_SetBorderWidth(options.get(), 1);
  const int rv = BR_Report_Builder_HtmlBase_toSio(stream, data.get(), options.get());
  if (rv < 0)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error building file (%d)", rv);
  return rv;
}

// The document of the flagged sections; accounts is the book's account tree (needed to roll
// the sums up). scope (NULL for none) names the period and the currency, below the title and
// in the document's title. With income and expenses the result (income - expenses) ends it.
int writeDocument(const be_book_report_detail::AccountSums &sums, be_book_detail::AccountIndex *accounts,
                  const char *title, const char *scope, uint32_t flags, VELK_SYNCIO *stream) {
  br_report_builder::Writer w(stream);
  const std::string heading = title && *title ? title : splitReportTr("Splits per account");
  const std::string documentTitle = scope && *scope ? heading + ", " + scope : heading;
  br_report_builder::writeHtmlPrologue(w, documentTitle.c_str());
  w.put("<h1>" + BR_Report_HtmlEscape(heading.c_str()) + "</h1>\n");
  if (scope && *scope)
    w.put("<p>" + BR_Report_HtmlEscape(scope) + "</p>\n");
  if (w.result() < 0)
    return w.result();
  for (const Section &section : kSections) {
    if (!(flags & section.flag))
      continue;
    const int rv = writeSection(sums, section, accounts, flags & BR_REPORT_SPLIT_SUMPARENTS, stream);
    if (rv < 0)
      return rv;
  }
  if ((flags & BR_REPORT_SPLIT_INCOME) && (flags & BR_REPORT_SPLIT_EXPENSE)) {
    // Income is booked negative: the result is minus the income sum minus the expense sum.
    stv::ValuePtr result = sums.total(kIncomeGroup);
    STV_Value_AddValue(result.get(), sums.total(kExpenseGroup).get());
    STV_Value_Negate(result.get());
    w.put(std::string("<p><b>") + BR_Report_HtmlEscape(splitReportTr("Result (income - expenses):")) + " " +
          BR_Report_HtmlEscape(splitReportAmount(result.get()).c_str()) + "</b></p>\n");
  }
  w.put("</body>\n</html>\n");
  if (w.result() < 0)
    return w.result();
  return VELK_SyncIo_Flush(stream);
}

// "From 2024/01/01 to 2024/12/31, amounts in EUR"; open ends are named as such.
std::string scopeText(const VELK_DATE *firstDate, const VELK_DATE *lastDate, const char *commodityCode) {
  auto dateText = [](const VELK_DATE *date, const char *openKey) {
    velk::BufferPtr buf = velk::newBuffer(32);
    if (!date || VELK_Date_toStringWithTemplate(date, splitReportTr("YYYY/MM/DD"), buf.get()) < 0)
      return std::string(splitReportTr(openKey));
    return std::string(VELK_Buffer_GetStart(buf.get()));
  };
  char text[512];
  snprintf(text, sizeof(text), splitReportTr("From %s to %s, amounts in %s"),
           dateText(firstDate, "REPORT_PERIOD|the first booking").c_str(),
           dateText(lastDate, "REPORT_PERIOD|the last booking").c_str(),
           commodityCode && *commodityCode ? commodityCode : splitReportTr("every currency"));
  return text;
}

int readAccountTree(BE_BOOK *book, be::AccountTreePtr *tree) {
  tree->reset(BE_Account_Tree_new());
  const int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree->get());
  if (rv < 0)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the account tree for the report (%d)", rv);
  return rv;
}

}  // namespace

int BR_Report_BuildHtmlSplitReport(BE_BOOK *book, const char *title, const BE_SPLIT_LIST *splits,
                                   uint32_t flags, VELK_SYNCIO *stream) {
  VELK_ASSERT(splits);
  VELK_ASSERT(stream);
  const bool rolledUp = flags & BR_REPORT_SPLIT_SUMPARENTS;
  be_book_report_detail::AccountSums sums(rolledUp);
  for (BE_SPLIT *sp = BE_Split_List_First(splits); sp; sp = BE_Split_List_Next(sp))
    sums.addSplit(sp);
  // Only the roll-up needs the account tree; the splits carry their accounts' paths and types.
  be::AccountTreePtr tree;
  std::optional<be_book_detail::AccountIndex> accounts;
  if (rolledUp && (flags & BR_REPORT_SPLIT_ALL)) {
    const int rv = readAccountTree(book, &tree);
    if (rv < 0)
      return rv;
    accounts.emplace(tree.get());
  }
  return writeDocument(sums, accounts ? &*accounts : nullptr, title, nullptr, flags, stream);
}

int BR_Report_BuildHtmlSplitReportFromBook(BE_BOOK *book, const char *title, const VELK_DATE *firstDate,
                                           const VELK_DATE *lastDate, const char *accountPattern,
                                           const char *commodityCode, uint32_t flags, VELK_SYNCIO *stream) {
  VELK_ASSERT(stream);
  be::AccountTreePtr tree;
  int rv = readAccountTree(book, &tree);
  if (rv < 0)
    return rv;
  be_book_detail::AccountIndex accounts(tree.get());
  be_book_report_detail::AccountSums sums(flags & BR_REPORT_SPLIT_SUMPARENTS);
  // Whether an account's path matches the pattern, decided once per account.
  std::unordered_map<const BE_ACCOUNT *, bool> matches;
  rv = be_book_detail::forEachSplitFacts(
      book, firstDate, lastDate, commodityCode, false, accounts, [&](const be_book_detail::SplitFacts &s) {
        const char *path = s.account ? accounts.path(s.account).c_str() : nullptr;
        if (accountPattern) {
          auto [it, added] = matches.emplace(s.account, false);
          if (added)
            it->second = path != nullptr && VELK_Text_ComparePattern(path, accountPattern, 0) != -1;
          if (!it->second)
            return;
        }
        const uint32_t type = s.account ? static_cast<uint32_t>(BE_Account_GetType(s.account)) : 0;
        sums.add(s.accountId, type, path, s.date, s.amount);
      });
  if (rv < 0)
    return rv;
  const std::string scope = scopeText(firstDate, lastDate, commodityCode);
  return writeDocument(sums, &accounts, title, scope.c_str(), flags, stream);
}
