// Field-description tables of items and jobs, as offered by print templates. A heading
// names what its column holds: an item's "value" is its quantity, its price values are the
// line's net sums; "sellUnitPrice" is the line's unit price (after the others, so that the
// older fields keep their places).
#include <engine/be_utils.h>

#include "be_utils_p.h"

namespace {

const BE_UTILS_FIELDDESCRIPTION itemFields[] = {
    {"orderNumber", "Item Order Number", "Table|Order Number"},
    {"eanCode", "Item EAN Code", "Table|EAN Code"},
    {"code", "Item Code", "Table|Code"},
    {"name", "Item Name", "Table|Name"},
    {"memo", "Item Memo", "Table|Memo"},
    {"value", "Item Quantity", "Table|Quantity"},
    {"buyPriceValue", "Buy: Net Sum", "Table|Net Sum"},
    {"buyTaxSumValue", "Buy: Tax Sum", "Table|Tax Sum"},
    {"buyTaxName", "Buy: Tax Name", "Table|Tax"},
    {"sellPriceValue", "Sell: Net Sum", "Table|Net Sum"},
    {"sellTaxSumValue", "Sell: Tax Sum", "Table|Tax Sum"},
    {"sellTaxName", "Sell: Tax Name", "Table|Tax"},
    {"sellUnitPrice", "Sell: Unit Price", "Table|Unit Price"},
    {nullptr, nullptr, nullptr},
};

const BE_UTILS_FIELDDESCRIPTION jobFields[] = {
    {"priority", "Priority", "Table|Priority"},
    {"memo", "Memo", "Table|Memo"},
    {"enterDate", "Enter Date", "Table|Enter Date"},
    {"dueDate", "Due Date", "Table|Due Date"},
    {"code", "Code", "Table|Code"},
    {"addressName", "Address: Name", "Table|Name"},
    {"addressDept", "Address: Department", "Table|Department"},
    {"addressStreetNum", "Address: Street/Number", "Table|Street/Number"},
    {"addressZipCode", "Address: Zip Code", "Table|Zip Code"},
    {"addressLocation", "Address: City", "Table|City"},
    {"addressCountry", "Address: Country", "Table|Country"},
    {"accountBankCode", "Account: Routing Number", "Table|Routing Number"},
    {"accountBankName", "Account: Bank Name", "Table|Bank Name"},
    {"accountNumber", "Account: Account Number", "Table|Account Number"},
    {"accountName", "Account: Account Name", "Table|Account Name"},
    {"accountBic", "Account: BIC", "Table|BIC"},
    {"accountIban", "Account: IBAN", "Table|IBAN"},
    {"purpose", "Purpose", "Table|Purpose"},
    {nullptr, nullptr, nullptr},
};

}  // namespace

const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetItemFieldDescriptions(void) { return itemFields; }

const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetJobFieldDescriptions(void) { return jobFields; }

const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetItemFieldDescriptionByIndex(
    const BE_UTILS_FIELDDESCRIPTION *table, int index) {
  if (!table || index < 0) return nullptr;
  // Walk row by row so that an index past the terminating row is never read.
  for (int i = 0; table[i].name; i++) {
    if (i == index) return &table[i];
  }
  return nullptr;
}

const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetItemFieldDescriptionByName(
    const BE_UTILS_FIELDDESCRIPTION *table, const char *name) {
  if (!table || !name) return nullptr;
  for (const BE_UTILS_FIELDDESCRIPTION *row = table; row->name; row++) {
    if (be_utils_detail::equalNoCase(row->name, name)) return row;
  }
  return nullptr;
}
