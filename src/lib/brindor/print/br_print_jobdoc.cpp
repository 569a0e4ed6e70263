// The print-out of a business job as its document: the template of its type (the partner's
// own for an invoice), the document template it names or the ready job letter, the book's
// taxes and currencies, and the sender's data from the settings.
#include <print/br_print.h>

#include <string>
#include <utility>

#include <engine/be_engine.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_tax.h>
#include <print/br_print_doc.h>
#include <print/br_print_table_descr.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "br_print_p.h"

namespace {

// Units per inch of the ready job letter: hundredths of a point, so that whole units give
// the A4 page its size of 595.28 × 841.89 points.
constexpr double kJobLetterDpi = 7200;

// The German name of a job's kind, for "document/kind".
const char *kindName(int jobType) {
  static const char *const kNames[] = {"",          "Anfrage",  "Angebot", "Auftrag",            "Auftragsbestätigung",
                                       "Freigabe",  "Lieferung", "Rechnung", "Zahlung", "Zahlungserinnerung",
                                       "Stornierung"};
  return jobType >= 0 && jobType <= BE_Job_Type_Cancellation ? kNames[jobType] : "";
}

// The variables beside the job's own: "sender/..." from the settings with "sender/taxId"
// (the VAT id, else the tax number), "document/name" and "document/kind".
velk::DbNodePtr documentVars(const BR_PRINT_TABLEDESCR *descr, const BE_JOB *job) {
  velk::DbNodePtr vars(VELK_DB_Group_new("vars"));
  velk::DbNodePtr sender(BE_ReadSenderSettings());
  VELK_DB_NODE *group = VELK_DB_GetGroup(vars.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, "sender");
  if (sender) VELK_DB_AddGroupChildren(group, sender.get());
  const char *vatId = VELK_DB_GetCharValue(group, "vatId", 0, "");
  const char *taxNumber = VELK_DB_GetCharValue(group, "taxNumber", 0, "");
  const std::string taxId = *vatId ? vatId : taxNumber;
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "taxId", taxId.c_str());
  const char *name = BR_PrintTableDescr_GetName(descr);
  VELK_DB_SetCharValue(vars.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "document/name", name ? name : "");
  VELK_DB_SetCharValue(vars.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "document/kind", kindName(BE_Job_GetType(job)));
  return vars;
}

// A copy of an incoming job whose lines show their buy side where the print-out reads the
// sell side: the prices, taxes and tax sums the business pays.
be::JobPtr buySideCopy(const BE_JOB *job) {
  be::JobPtr copy(BE_Job_dup(job));
  for (BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(copy.get())); item; item = BE_Item_List_Next(item)) {
    BE_Item_SetSellPriceValue(item, BE_Item_GetBuyPriceValue(item));
    BE_Item_SetSellUnitPriceValue(item, BE_Item_GetBuyUnitPriceValue(item));
    BE_Item_SetSellTaxId(item, BE_Item_GetBuyTaxId(item));
    BE_Item_SetSellTaxSumValue(item, BE_Item_GetBuyTaxSumValue(item));
  }
  return copy;
}

// A copy of a cancellation whose lines show negative amounts: it takes back what it names.
be::JobPtr negatedCopy(const BE_JOB *job) {
  be::JobPtr copy(BE_Job_dup(job));
  for (BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(copy.get())); item; item = BE_Item_List_Next(item)) {
    using Get = STV_VALUE *(*)(const BE_ITEM *);
    using Set = void (*)(BE_ITEM *, const STV_VALUE *);
    for (auto [get, set] : {std::pair<Get, Set>{BE_Item_GetSellPriceValue, BE_Item_SetSellPriceValue},
                            std::pair<Get, Set>{BE_Item_GetSellTaxSumValue, BE_Item_SetSellTaxSumValue},
                            std::pair<Get, Set>{BE_Item_GetBuyPriceValue, BE_Item_SetBuyPriceValue},
                            std::pair<Get, Set>{BE_Item_GetBuyTaxSumValue, BE_Item_SetBuyTaxSumValue},
                            std::pair<Get, Set>{BE_Item_GetSellUnitPriceValue, BE_Item_SetSellUnitPriceValue},
                            std::pair<Get, Set>{BE_Item_GetBuyUnitPriceValue, BE_Item_SetBuyUnitPriceValue}}) {
      if (!get(item)) continue;
      stv::ValuePtr negative(STV_Value_dup(get(item)));
      STV_Value_Negate(negative.get());
      set(item, negative.get());
    }
  }
  return copy;
}

}  // namespace

BR_PRINT_TABLEDESCR *BR_Print_JobTemplate(const BE_JOB *job, int incoming) {
  if (BE_Job_GetType(job) == BE_Job_Type_Invoice && !incoming && BE_Job_GetPartnerId(job))
    return BE_ReadPsInvoiceForPartner(BE_Job_GetPartnerId(job));
  const BR_PRINT_TABLEDESCR *kind = BE_GetPsForJob(BE_Job_GetType(job), incoming);
  return kind ? BR_PrintTableDescr_dup(kind) : nullptr;
}

int BR_Print_JobDocument(BE_BOOK *book, const BE_JOB *job, int incoming, const char *fileName) {
  VELK_ASSERT(book);
  VELK_ASSERT(job);
  VELK_ASSERT(fileName);
  br::PrintTableDescrPtr descr(BR_Print_JobTemplate(job, incoming));
  if (!descr) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No print template for jobs of type %d", BE_Job_GetType(job));
    return VELK_ERROR_NOT_FOUND;
  }
  br::PrintDocPtr doc;
  const char *docName = BR_PrintTableDescr_GetDocTemplateName(descr.get());
  if (docName && *docName) {
    BR_PRINT_DOC *loaded = nullptr;
    if (int rv = BR_Print_LoadDocTemplate(docName, &loaded); rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Document template [%s] not found (%d)", docName, rv);
      return rv;
    }
    doc.reset(loaded);
  } else {
    doc.reset(BR_Print_GenerateTemplate_JobLetter(kJobLetterDpi));
  }
  be::TaxListPtr taxes(BE_Tax_List_new());
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadRateLists(book, taxes.get(), currencies.get()); rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read the taxes and currencies of the book (%d)", rv);
    return rv;
  }
  velk::DbNodePtr vars = documentVars(descr.get(), job);
  if (int rv = brAddTaskVars(book, job, incoming, currencies.get(), styleOf(descr.get()), vars.get()); rv < 0)
    return rv;
  if (int rv = brAddEuroVars(book, job, incoming, currencies.get(), taxes.get(), styleOf(descr.get()), vars.get());
      rv < 0)
    return rv;
  be::JobPtr printed = incoming ? buySideCopy(job) : be::JobPtr(BE_Job_dup(job));
  if (BE_Job_GetType(job) == BE_Job_Type_Cancellation) printed = negatedCopy(printed.get());
  br::PrintPtr print(BR_Print_newForPdf(fileName, doc.get()));
  if (!print) return VELK_ERROR_IO;
  return BR_Print_JobWithVars(print.get(), descr.get(), currencies.get(), taxes.get(), printed.get(), vars.get());
}
