// The print-out of a business job: prologue, an item table flowed over the content boxes
// of as many pages as it needs, epilogue, then page numbers and job data in the other
// boxes of every page.
#include <print/br_print.h>

#include <strings.h>

#include <string>
#include <vector>

#include <engine/be_utils.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_item_fns.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_tax.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <print/br_print_table_descr.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>

#include "br_print_p.h"

namespace {

constexpr int kContentBox = 0;

// Columns whose cells are right-aligned.
bool isAmountColumn(const std::string &name) {
  for (const char *amount :
       {"buyPriceValue", "buyTaxSumValue", "sellPriceValue", "sellTaxSumValue", "sellUnitPrice", "value"})
    if (strcasecmp(name.c_str(), amount) == 0) return true;
  return false;
}

// A column of the item table: the item variable it shows and, when the column list names
// one after "=" ("value=Menge"), its head in the template's own language.
struct Column {
  std::string name, head;
};

std::vector<Column> columnList(const char *columnList) {
  std::vector<Column> columns;
  std::string rest = columnList ? columnList : "";
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t tab = rest.find('\t', start);
    const std::string entry = rest.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    const size_t equals = entry.find('=');
    Column column{entry.substr(0, equals), equals == std::string::npos ? std::string() : entry.substr(equals + 1)};
    if (!column.name.empty()) columns.push_back(column);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return columns;
}

// The head a German document gives a column without a head of its own; NULL for another one.
const char *germanHead(const std::string &name) {
  static const char *const kHeads[][2] = {
      {"orderNumber", "Bestell-Nr."},    {"eanCode", "EAN"},
      {"code", "Art.-Nr."},              {"name", "Bezeichnung"},
      {"memo", "Beschreibung"},          {"value", "Menge"},
      {"buyPriceValue", "Gesamt netto"}, {"buyTaxSumValue", "Steuerbetrag"},
      {"buyTaxName", "Steuer"},          {"sellUnitPrice", "Einzelpreis"},
      {"sellPriceValue", "Gesamt netto"}, {"sellTaxSumValue", "Steuerbetrag"},
      {"sellTaxName", "Steuer"},
  };
  for (const auto &h : kHeads)
    if (strcasecmp(name.c_str(), h[0]) == 0) return h[1];
  return nullptr;
}

std::string headingRow(const std::vector<Column> &columns, bool german) {
  std::string row = "<tr>";
  const BE_UTILS_FIELDDESCRIPTION *table = BE_Utils_GetItemFieldDescriptions();
  for (const Column &column : columns) {
    std::string head = column.head;
    if (head.empty() && german && germanHead(column.name)) head = germanHead(column.name);
    if (head.empty()) {
      // A variable of no field ("value_units") gets an empty head of its own, so that every
      // head stays above its cells.
      const BE_UTILS_FIELDDESCRIPTION *fd = BE_Utils_GetItemFieldDescriptionByName(table, column.name.c_str());
      if (fd) head = VELK_I18N_Translate(BE_TEXTDOMAIN, fd->header ? fd->header : fd->label);
    }
    row += isAmountColumn(column.name) ? "<th align=\"right\">" : "<th align=\"left\">";
    row += head;
    row += "</th>";
  }
  return row + "</tr>";
}

std::string rowTemplate(const std::vector<Column> &columns) {
  std::string row = "<tr>";
  for (const Column &column : columns) {
    row += "<td";
    if (isAmountColumn(column.name)) row += " align=\"right\"";
    row += ">$(item/" + column.name + ")</td>";
  }
  return row + "</tr>";
}

// text with its variables replaced, values escaped as HTML, variables without value left
// out (an empty field prints empty) → 0 or the replacement's code.
int replaced(const char *text, VELK_DB_NODE *vars, std::string &out) {
  velk::BufferPtr buf = velk::newBuffer(256);
  const int rv = BE_Utils_Replace_VarsInHtmlOrEmpty(text, buf.get(), vars);
  if (rv < 0) return rv;
  out = VELK_Buffer_GetStart(buf.get());
  return 0;
}

// Marks a table row printed once per tax rate.
constexpr const char *kRateVar = "$(rate/";
// Marks a table row printed only on a document that asks for payment.
constexpr const char *kPaymentVar = "$(payment/";
// Marks a table row printed only on a document that refers to an invoice.
constexpr const char *kInvoiceVar = "$(invoice/";
// Mark a table row printed only on an invoice that states its tax in euro too (the second
// a rate's row, "$(rate/euroTax)" once the rate is named).
constexpr const char *kEuroVar = "$(euro/";
constexpr const char *kEuroTaxVar = "/euroTax)";
// Marks a table row printed only for a job that has a number.
constexpr const char *kNumberVar = "$(document/number)";
// Marks a table row of the recipient's address, left out when all its address values are empty.
constexpr const char *kAddressVar = "$(job/address";

// Whether every "$(job/address...)" variable the row names is empty in vars (a variable with
// a default or a date form counts as filled).
bool allAddressVarsEmpty(const std::string &row, VELK_DB_NODE *vars) {
  for (size_t at = row.find(kAddressVar); at != std::string::npos; at = row.find(kAddressVar, at + 1)) {
    const size_t end = row.find(')', at);
    if (end == std::string::npos) return false;
    const std::string path = row.substr(at + 2, end - at - 2);
    if (path.find_first_of("?:") != std::string::npos) return false;
    if (*VELK_DB_GetCharValue(vars, path.c_str(), 0, "") != 0) return false;
  }
  return true;
}

// text with every table row ("<tr" to "</tr>") that names marker replaced by what
// rowText gives for it; the rest as it is.
template <typename RowText>
std::string withRows(const std::string &text, const char *marker, RowText rowText) {
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t open = text.find("<tr", at);
    const size_t close = open == std::string::npos ? open : text.find("</tr>", open);
    if (close == std::string::npos) break;
    const size_t end = close + 5;
    const std::string row = text.substr(open, end - open);
    out += text.substr(at, open - at);
    out += row.find(marker) == std::string::npos ? row : rowText(row);
    at = end;
  }
  return out + text.substr(at);
}

// text with every table row that names "$(rate/...)" repeated once per tax rate of the job,
// its "rate" group then the rate's "taxN" group (no such row for a job without rates), every
// row that names "$(payment/...)" left out unless the document asks for payment, every row
// that names "$(invoice/...)" left out unless it refers to an invoice, every row that names
// "$(euro/...)" or "$(rate/euroTax)" left out unless the invoice states its tax in euro, and every row that
// names "$(document/number)" left out for a job without number, and every row of the
// recipient's address whose "$(job/address...)" values are all empty left out.
// The rest is left for the replacement.
std::string withJobRows(const std::string &text, VELK_DB_NODE *vars) {
  const int count = VELK_DB_GetIntValue(vars, "taxCount", 0, 0);
  const std::string rated = withRows(text, kRateVar, [count](const std::string &row) {
    std::string rows;
    for (int i = 1; i <= count; i++) {
      std::string copy = row;
      const std::string group = "$(tax" + std::to_string(i) + "/";
      for (size_t v = 0; (v = copy.find(kRateVar, v)) != std::string::npos; v += group.size())
        copy.replace(v, std::string(kRateVar).size(), group);
      rows += copy;
    }
    return rows;
  });
  std::string out = rated;
  // The rows of a marker whose group or value the document has not are left out.
  const bool asksPayment = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_PATHMUSTEXIST, "payment") != nullptr;
  const bool refersToInvoice = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_PATHMUSTEXIST, "invoice") != nullptr;
  const bool numbered = *VELK_DB_GetCharValue(vars, "document/number", 0, "") != 0;
  const bool inEuro = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_PATHMUSTEXIST, "euro") != nullptr;
  for (const auto &[marker, kept] : {std::pair{kPaymentVar, asksPayment}, std::pair{kInvoiceVar, refersToInvoice},
                                     std::pair{kNumberVar, numbered}, std::pair{kEuroVar, inEuro},
                                     std::pair{kEuroTaxVar, inEuro}})
    out = withRows(out, marker, [kept](const std::string &row) { return kept ? row : std::string(); });
  return withRows(out, kAddressVar, [vars](const std::string &row) {
    return allAddressVarsEmpty(row, vars) ? std::string() : row;
  });
}

// A text with its job rows settled and its variables replaced → 0 or the replacement's code.
int replacedText(const char *text, VELK_DB_NODE *vars, std::string &out) {
  return replaced(withJobRows(text, vars).c_str(), vars, out);
}

}  // namespace

Style styleOf(const BR_PRINT_TABLEDESCR *descr) {
  const char *language = BR_PrintTableDescr_GetLanguage(descr);
  return Style{language && strcasecmp(language, "de") == 0};
}

namespace {

// A number as the program writes it ("-1234.5", maybe followed by a unit) in the style:
// German groups the whole part's digits by three with "." and separates the fraction by ",".
std::string styled(const std::string &text, const Style &style) {
  if (!style.german) return text;
  size_t digits = 0;
  while (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) digits++;
  size_t point = digits;
  while (point < text.size() && text[point] >= '0' && text[point] <= '9') point++;
  std::string out = text.substr(0, digits);
  for (size_t i = digits; i < point; i++) {
    if (i > digits && (point - i) % 3 == 0) out += '.';
    out += text[i];
  }
  if (point < text.size() && text[point] == '.') {
    out += ',';
    point++;
  }
  return out + text.substr(point);
}

}  // namespace

std::string brStyledNumber(const std::string &text, const Style &style) { return styled(text, style); }

void brSetPrintDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date, const Style &style) {
  if (!date) return;
  velk::BufferPtr buf = velk::newBuffer(32);
  const char *tmpl = style.german ? "DD.MM.YYYY" : VELK_I18N_Translate(BE_TEXTDOMAIN, "YYYY/MM/DD");
  if (VELK_Date_toStringWithTemplate(date, tmpl, buf.get()) < 0) return;
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, name, VELK_Buffer_GetStart(buf.get()));
}

void brSetPrintAmount(VELK_DB_NODE *group, const char *name, const STV_VALUE *value, uint32_t commodityId,
                      const BE_COMMODITY_LIST *commodities, const Style &style) {
  VELK_DB_DeleteVar(group, name);
  if (!value) return;
  velk::BufferPtr buf = velk::newBuffer(32);
  if (BE_Utils_AmountToStringInUnit(value, commodityId, commodities, buf.get()) == 0)
    VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, name,
                         styled(VELK_Buffer_GetStart(buf.get()), style).c_str());
}

namespace {

void setDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date, const Style &style) {
  brSetPrintDate(group, name, date, style);
}

void setAmount(VELK_DB_NODE *group, const char *name, const STV_VALUE *value, uint32_t commodityId,
               const BE_COMMODITY_LIST *commodities, const Style &style) {
  brSetPrintAmount(group, name, value, commodityId, commodities, style);
}

// The name of a tax, empty when the item names none or the list does not hold it.
void setTaxName(VELK_DB_NODE *group, const char *name, uint32_t taxId, const BE_TAX_LIST *taxes) {
  const BE_TAX *tax = (taxes && taxId) ? BE_Tax_List_GetById(taxes, taxId) : nullptr;
  const char *taxName = tax ? BE_Tax_GetName(tax) : nullptr;
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, name, taxName ? taxName : "");
}

// "sellUnitPrice": the line's unit price, the stored one (net sum ÷ quantity with up to four
// decimals for a line stored without one); none without a quantity.
void setUnitPrice(VELK_DB_NODE *group, const BE_ITEM *item, const BE_COMMODITY_LIST *commodities, const Style &style) {
  VELK_DB_DeleteVar(group, "sellUnitPrice");
  const STV_VALUE *quantity = BE_Item_GetValue(item);
  if (!quantity || STV_Value_IsZero(quantity)) return;
  stv::ValuePtr price(BE_Item_SellUnitPrice(item));
  setAmount(group, "sellUnitPrice", price.get(), BE_Item_GetCommodityId(item), commodities, style);
}

// Replaces the "item" group by the item's form with the texts a print-out shows.
void setItemVars(VELK_DB_NODE *vars, const BE_ITEM *item, const BE_COMMODITY_LIST *commodities,
                 const BE_TAX_LIST *taxes, const Style &style) {
  VELK_DB_NODE *group = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_OVERWRITE_GROUPS, "item");
  BE_Item_toDb(item, group);
  const uint32_t commodityId = BE_Item_GetCommodityId(item);
  setAmount(group, "buyPriceValue", BE_Item_GetBuyPriceValue(item), commodityId, commodities, style);
  setAmount(group, "buyTaxSumValue", BE_Item_GetBuyTaxSumValue(item), commodityId, commodities, style);
  setAmount(group, "sellPriceValue", BE_Item_GetSellPriceValue(item), commodityId, commodities, style);
  setAmount(group, "sellTaxSumValue", BE_Item_GetSellTaxSumValue(item), commodityId, commodities, style);
  setUnitPrice(group, item, commodities, style);
  setTaxName(group, "buyTaxName", BE_Item_GetBuyTaxId(item), taxes);
  setTaxName(group, "sellTaxName", BE_Item_GetSellTaxId(item), taxes);

  VELK_DB_DeleteVar(group, "value");
  const char *units = BE_Utils_ItemUnitsToString(BE_Item_GetUnits(item));
  if (units && *units) VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "value_units", units);
  if (const STV_VALUE *quantity = BE_Item_GetValue(item)) {
    velk::BufferPtr buf = velk::newBuffer(32);
    STV_Value_toHumanReadableString(quantity, buf.get(), 2);
    std::string text = styled(VELK_Buffer_GetStart(buf.get()), style);
    VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "value_value", text.c_str());
    if (units && *units) text += std::string(" ") + units;
    VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "value", text.c_str());
  }
}

// The sums of the job's sell side per tax rate: "job/netSum", "job/taxSum" and
// "job/totalSum" (gross), and per rate in order of first appearance a group "tax1", "tax2",
// ... with "name", "rate" (the percentage, empty for a fixed tax), "label" (the name with the
// percentage, "USt (19 %)"; a 0 % rate so names its reason), "net", "tax" and "gross", and
// "euroTax" where the variables hold the rate's tax in euro ("euro/taxN");
// "taxCount" is their number. Each rate's tax is computed once from its net.
void setTotalVars(VELK_DB_NODE *vars, const BE_JOB *job, const BE_COMMODITY_LIST *commodities, const BE_TAX_LIST *taxes,
                  const Style &style) {
  be::RateSumsPtr sums(BE_RateSums_new());
  BE_RateSums_AddJob(sums.get(), job, 0);
  BE_RateSums_Finish(sums.get(), taxes, commodities);
  const uint32_t commodityId = BE_Job_GetCommodityId(job)             ? BE_Job_GetCommodityId(job)
                               : BE_RateSums_GetCount(sums.get()) > 0 ? BE_RateSums_GetCommodityId(sums.get(), 0)
                                                                      : 0;
  VELK_DB_NODE *jobGroup = VELK_DB_GetGroup(vars, 0, "job");
  setAmount(jobGroup, "netSum", BE_RateSums_GetTotalNet(sums.get()), commodityId, commodities, style);
  setAmount(jobGroup, "taxSum", BE_RateSums_GetTotalTax(sums.get()), commodityId, commodities, style);
  setAmount(jobGroup, "totalSum", BE_RateSums_GetTotalGross(sums.get()), commodityId, commodities, style);
  const int count = BE_RateSums_GetCount(sums.get());
  VELK_DB_SetIntValue(vars, VELK_DB_FLAGS_OVERWRITE_VARS, "taxCount", count);
  for (int i = 0; i < count; i++) {
    const std::string name = "tax" + std::to_string(i + 1);
    VELK_DB_NODE *group = VELK_DB_GetGroup(vars, VELK_DB_FLAGS_OVERWRITE_GROUPS, name.c_str());
    const uint32_t taxId = BE_RateSums_GetTaxId(sums.get(), i);
    const uint32_t rateCommodityId = BE_RateSums_GetCommodityId(sums.get(), i);
    setTaxName(group, "name", taxId, taxes);
    const BE_TAX *tax = taxes && taxId ? BE_Tax_List_GetById(taxes, taxId) : nullptr;
    std::string label = VELK_DB_GetCharValue(group, "name", 0, "");
    if (tax && BE_Tax_GetType(tax) == BE_Tax_Type_PercentualAmount && BE_Tax_GetAmount(tax)) {
      velk::BufferPtr rate = velk::newBuffer(16);
      if (STV_Value_toString(BE_Tax_GetAmount(tax), rate.get()) == 0) {
        const std::string percent = styled(VELK_Buffer_GetStart(rate.get()), style);
        VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "rate", percent.c_str());
        label += (label.empty() ? "" : " ") + ("(" + percent + " %)");
      }
    }
    VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "label", label.c_str());
    setAmount(group, "net", BE_RateSums_GetNet(sums.get(), i), rateCommodityId, commodities, style);
    setAmount(group, "tax", BE_RateSums_GetTax(sums.get(), i), rateCommodityId, commodities, style);
    setAmount(group, "gross", BE_RateSums_GetGross(sums.get(), i), rateCommodityId, commodities, style);
    // The rate's tax in euro, where the invoice states it so (see brAddEuroVars).
    const std::string euroPath = "euro/" + name;
    if (const char *euroTax = VELK_DB_GetCharValue(vars, euroPath.c_str(), 0, nullptr))
      VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "euroTax", euroTax);
  }
}

// Whether content fits the current page's content box: 1 fits, 0 not, negative when the
// page has no content box or it cannot hold any text (nothing could ever be placed).
int fits(BR_PRINT *print, const std::string &content) {
  const int rv = BR_Print_CheckText(print, kContentBox, content.c_str());
  return rv < 0 ? rv : rv == 0;
}

// Puts a content into the current page's content box, continued over as many pages as it
// needs when it is higher than the box; content that cannot be continued fails.
int continueOverPages(BR_PRINT *print, const std::string &content) {
  const int rv = BR_Print_SetText(print, kContentBox, content.c_str());
  return rv < 0 ? rv : BR_Print_ContinueText(print, kContentBox);
}

// Places the content (continued over pages when it does not fit) and opens the next page.
int closePage(BR_PRINT *print, const std::string &content) {
  const int rv = continueOverPages(print, content);
  return rv < 0 ? rv : BR_Print_NextPage(print);
}

int flowContent(BR_PRINT *print, const BR_PRINT_TABLEDESCR *descr, const BE_COMMODITY_LIST *commodities,
                const BE_TAX_LIST *taxes, const BE_JOB *job, VELK_DB_NODE *vars) {
  const Style style = styleOf(descr);
  std::string content;
  // The current page ends a text continued over pages: what follows starts a new page.
  bool pageFull = false;
  // The prologue: what stands before the table on the page the table starts on.
  std::string lead;
  const char *prologue = BR_PrintTableDescr_GetPrologue(descr);
  if (prologue && *prologue) {
    const int rv = replacedText(prologue, vars, lead);
    if (rv < 0) return rv;
  }
  content = lead;
  const std::vector<Column> columns = columnList(BR_PrintTableDescr_GetColumnList(descr));
  if (!columns.empty()) {
    const std::string tableHead = "<table width=\"100%\">" + headingRow(columns, style.german);
    const std::string rowTmpl = rowTemplate(columns);
    content += tableHead;
    int rowsOnPage = 0;
    for (const BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(job)); item; item = BE_Item_List_Next(item)) {
      setItemVars(vars, item, commodities, taxes, style);
      std::string row;
      int rv = replaced(rowTmpl.c_str(), vars, row);
      if (rv < 0) return rv;
      if (pageFull) {
        if (rv = BR_Print_NextPage(print); rv < 0) return rv;
        content = tableHead;
        lead.clear();
        rowsOnPage = 0;
        pageFull = false;
      }
      const size_t before = content.size();
      content += row;
      rv = fits(print, content + "</table>");
      if (rv < 0) return rv;
      if (rv > 0) rowsOnPage++;
      if (rv == 0) {
        content.resize(before);
        // A prologue higher than this page's box (a picture) starts the next page, the box
        // here left empty; the table follows it there when its head and first row fit.
        if (rowsOnPage == 0 && !lead.empty() && (rv = fits(print, lead)) == 0) {
          if (rv = BR_Print_NextPage(print); rv < 0) return rv;
          content += row;
          rv = fits(print, content + "</table>");
          if (rv < 0) return rv;
          if (rv > 0) {
            rowsOnPage = 1;
            continue;
          }
          content.resize(before);
        }
        if (rv < 0) return rv;
        // A page never ends with the table's head alone: without a row that fits, the page
        // holds the prologue only, and the head goes on with the row.
        if (rowsOnPage > 0 || !lead.empty()) {
          rv = closePage(print, rowsOnPage > 0 ? content + "</table>" : lead);
          if (rv < 0) return rv;
        }
        lead.clear();
        rowsOnPage = 1;
        content = tableHead + row;
        // A row higher than a whole page continues over the pages it needs.
        rv = fits(print, content + "</table>");
        if (rv < 0) return rv;
        if (rv == 0) {
          rv = continueOverPages(print, content + "</table>");
          if (rv < 0) return rv;
          content.clear();
          pageFull = true;
        }
      }
    }
    if (!pageFull) content += "</table>";
  }
  const char *epilogue = BR_PrintTableDescr_GetEpilogue(descr);
  if (epilogue && *epilogue) {
    std::string text;
    int rv = replacedText(epilogue, vars, text);
    if (rv < 0) return rv;
    if (pageFull) {
      if (rv = BR_Print_NextPage(print); rv < 0) return rv;
      pageFull = false;
    }
    rv = fits(print, content + text);
    if (rv < 0) return rv;
    if (rv == 0 && !content.empty()) {
      rv = closePage(print, content);
      if (rv < 0) return rv;
      content.clear();
      rv = fits(print, text);
      if (rv < 0) return rv;
    }
    if (rv == 0) return continueOverPages(print, text);
    content += text;
  }
  return content.empty() ? 0 : continueOverPages(print, content);
}

// Whether the job's document asks for payment: an invoice or a reminder.
bool asksPayment(const BE_JOB *job) {
  const int type = BE_Job_GetType(job);
  return type == BE_Job_Type_Invoice || type == BE_Job_Type_Reminder;
}

}  // namespace

void BR_Print_SetDocumentTitle(VELK_DB_NODE *vars, const BE_JOB *job) {
  const char *code = BE_Job_GetCode(job);
  std::string title = VELK_DB_GetCharValue(vars, "document/name", 0, "");
  if (code && *code) {
    VELK_DB_SetCharValue(vars, VELK_DB_FLAGS_OVERWRITE_VARS, "document/number", code);
    title += std::string(title.empty() ? "" : " ") + "Nr. " + code;
  }
  VELK_DB_SetCharValue(vars, VELK_DB_FLAGS_OVERWRITE_VARS, "document/title", title.c_str());
}

namespace {

// "job/addressForeignCountry": the recipient's country where it is not the sender's (a
// domestic letter names none, after DIN 5008); the sender's is "sender/country", else Germany.
void setForeignCountry(VELK_DB_NODE *jobGroup, VELK_DB_NODE *vars) {
  const char *country = VELK_DB_GetCharValue(jobGroup, "addressCountry", 0, "");
  const char *own = VELK_DB_GetCharValue(vars, "sender/country", 0, "");
  bool domestic = *country == 0 || strcasecmp(country, own) == 0;
  if (*own == 0)
    for (const char *germany : {"Deutschland", "Germany", "DE", "D", "DEU"})
      domestic = domestic || strcasecmp(country, germany) == 0;
  VELK_DB_SetCharValue(jobGroup, VELK_DB_FLAGS_OVERWRITE_VARS, "addressForeignCountry", domestic ? "" : country);
}

// Replaces the variables of every box but the content box, page by page.
int fillOtherBoxes(BR_PRINT *print, VELK_DB_NODE *vars) {
  BR_PRINT_PAGE_LIST *pages = BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print));
  VELK_DB_SetIntValue(vars, VELK_DB_FLAGS_OVERWRITE_VARS, "pages", static_cast<int>(BR_PrintPage_List_GetCount(pages)));
  int number = 1;
  for (BR_PRINT_PAGE *page = BR_PrintPage_List_First(pages); page; page = BR_PrintPage_List_Next(page), number++) {
    VELK_DB_SetIntValue(vars, VELK_DB_FLAGS_OVERWRITE_VARS, "page", number);
    for (BR_PRINT_BOX *box = BR_PrintBox_List_First(BR_PrintPage_GetPrintBoxes(page)); box;
         box = BR_PrintBox_List_Next(box)) {
      const char *text = BR_PrintBox_GetText(box);
      if (BR_PrintBox_GetId(box) == kContentBox || !text || !*text) continue;
      std::string filled;
      const int rv = replacedText(text, vars, filled);
      if (rv < 0) return rv;
      BR_PrintBox_SetText(box, filled.c_str());
    }
  }
  return 0;
}

}  // namespace

int BR_Print_JobWithVars(BR_PRINT *print, const BR_PRINT_TABLEDESCR *tableDescr, const BE_COMMODITY_LIST *commodities,
                         const BE_TAX_LIST *taxes, const BE_JOB *job, const VELK_DB_NODE *moreVars) {
  VELK_ASSERT(print);
  VELK_ASSERT(tableDescr);
  VELK_ASSERT(job);
  velk::DbNodePtr vars(VELK_DB_Group_new("vars"));
  if (moreVars) VELK_DB_AddGroupChildren(vars.get(), moreVars);
  VELK_DB_NODE *jobGroup = VELK_DB_GetGroup(vars.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, "job");
  BE_Job_toDb(job, jobGroup);
  const Style style = styleOf(tableDescr);
  setDate(jobGroup, "enterDate", BE_Job_GetEnterDate(job), style);
  setDate(jobGroup, "dueDate", BE_Job_GetDueDate(job), style);
  // A document that asks for payment names its due date as "payment/dueDate".
  if (asksPayment(job)) {
    VELK_DB_NODE *payment = VELK_DB_GetGroup(vars.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, "payment");
    VELK_DB_SetCharValue(payment, VELK_DB_FLAGS_OVERWRITE_VARS, "dueDate",
                         VELK_DB_GetCharValue(jobGroup, "dueDate", 0, ""));
  }
  setAmount(jobGroup, "openSum", BE_Job_GetOpenSum(job), BE_Job_GetCommodityId(job), commodities, style);
  BR_Print_SetDocumentTitle(vars.get(), job);
  setForeignCountry(jobGroup, vars.get());
  velk::DatePtr today(VELK_Date_CurrentDate());
  setDate(vars.get(), "currentDate", today.get(), style);
  setTotalVars(vars.get(), job, commodities, taxes, style);

  int rv = flowContent(print, tableDescr, commodities, taxes, job, vars.get());
  if (rv < 0) return rv;
  rv = fillOtherBoxes(print, vars.get());
  if (rv < 0) return rv;
  return BR_Print_Finish(print);
}

int BR_Print_JobWithTaxes(BR_PRINT *print, const BR_PRINT_TABLEDESCR *tableDescr, const BE_COMMODITY_LIST *commodities,
                          const BE_TAX_LIST *taxes, const BE_JOB *job) {
  return BR_Print_JobWithVars(print, tableDescr, commodities, taxes, job, nullptr);
}

int BR_Print_Job(BR_PRINT *print, const BR_PRINT_TABLEDESCR *tableDescr, const BE_COMMODITY_LIST *commodities,
                 const BE_JOB *job) {
  return BR_Print_JobWithVars(print, tableDescr, commodities, nullptr, job, nullptr);
}
