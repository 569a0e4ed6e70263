// Open item quantities of a task: ordered but not delivered, delivered but not invoiced.
#include <engine/lib/book/be_task_fns.h>

#include <strovia/value.h>
#include <velkano/init.h>

#include "engine/lib/book/be_business_fns_p.h"
#include "engine/lib/book/be_task_p.h"

using namespace be_business_detail;

namespace {

// The job types that fill one open list: the first adds its lines, the second subtracts.
// A subtracting line whose code has no entry yet creates one only when createOnSubtract.
struct OpenRule {
  int addingType;
  int subtractingType;
  bool createOnSubtract;
};

constexpr OpenRule kOrderedRule{BE_Job_Type_Order, BE_Job_Type_Delivery, false};
constexpr OpenRule kDeliveredRule{BE_Job_Type_Delivery, BE_Job_Type_Invoice, true};

// The decimal fields an entry carries along: the quantity first, then the four amounts.
struct DecimalField {
  STV_VALUE *(*get)(const BE_ITEM *);
  void (*set)(BE_ITEM *, const STV_VALUE *);
};

constexpr DecimalField kDecimalFields[] = {
    {&BE_Item_GetValue, &BE_Item_SetValue},
    {&BE_Item_GetBuyPriceValue, &BE_Item_SetBuyPriceValue},
    {&BE_Item_GetBuyTaxSumValue, &BE_Item_SetBuyTaxSumValue},
    {&BE_Item_GetSellPriceValue, &BE_Item_SetSellPriceValue},
    {&BE_Item_GetSellTaxSumValue, &BE_Item_SetSellTaxSumValue},
};

BE_ITEM *findEntry(const BE_ITEM_LIST *entries, const char *code) {
  for (BE_ITEM *entry = BE_Item_List_First(entries); entry; entry = BE_Item_List_Next(entry)) {
    const char *entryCode = BE_Item_GetCode(entry);
    if (hasText(entryCode) && equalNoCase(entryCode, code)) return entry;
  }
  return nullptr;
}

// A new entry named after the line, with zero quantity and amounts.
BE_ITEM *newEntry(const BE_ITEM *line) {
  BE_ITEM *entry = BE_Item_new();
  BE_Item_SetCode(entry, BE_Item_GetCode(line));
  BE_Item_SetName(entry, BE_Item_GetName(line));
  BE_Item_SetMemo(entry, BE_Item_GetMemo(line));
  BE_Item_SetUnits(entry, BE_Item_GetUnits(line));
  return entry;
}

// entry.field = entry.field (when set) ± line.field (when set), for every decimal field.
void applyLine(BE_ITEM *entry, const BE_ITEM *line, bool subtract) {
  for (const DecimalField &field : kDecimalFields) {
    stv::ValuePtr result = ownValue(STV_Value_new());
    if (const STV_VALUE *old = field.get(entry)) STV_Value_AddValue(result.get(), old);
    if (const STV_VALUE *delta = field.get(line)) {
      if (subtract)
        STV_Value_SubValue(result.get(), delta);
      else
        STV_Value_AddValue(result.get(), delta);
    }
    field.set(entry, result.get());
  }
}

void removeEntriesWithoutQuantity(BE_ITEM_LIST *entries) {
  BE_ITEM *entry = BE_Item_List_First(entries);
  while (entry) {
    BE_ITEM *next = BE_Item_List_Next(entry);
    const STV_VALUE *quantity = BE_Item_GetValue(entry);
    if (!quantity || STV_Value_IsZero(quantity)) {
      BE_Item_List_Del(entry);
      BE_Item_free(entry);
    }
    entry = next;
  }
}

void calcOpenItems(BE_TASK *task, BE_ITEM_LIST *&entries, const OpenRule &rule) {
  VELK_ASSERT(task);
  if (!entries) entries = BE_Item_List_new();
  if (!task->jobs) return;
  for (const BE_JOB *job = BE_Job_List_First(task->jobs); job; job = BE_Job_List_Next(job)) {
    const int type = BE_Job_GetType(job);
    if (type != rule.addingType && type != rule.subtractingType) continue;
    const bool subtract = type == rule.subtractingType;
    const BE_ITEM_LIST *lines = BE_Job_GetItems(job);
    if (!lines) continue;
    for (const BE_ITEM *line = BE_Item_List_First(lines); line; line = BE_Item_List_Next(line)) {
      const char *code = BE_Item_GetCode(line);
      if (!hasText(code)) continue;
      BE_ITEM *entry = findEntry(entries, code);
      if (!entry) {
        if (subtract && !rule.createOnSubtract) continue;
        entry = newEntry(line);
        BE_Item_List_Add(entry, entries);
      }
      applyLine(entry, line, subtract);
    }
  }
  removeEntriesWithoutQuantity(entries);
}

}  // namespace

void BE_Task_CalcOpenOrderedItems(BE_TASK *task) {
  VELK_ASSERT(task);
  calcOpenItems(task, task->openOrderedItems, kOrderedRule);
}

void BE_Task_CalcOpenDeliveredItems(BE_TASK *task) {
  VELK_ASSERT(task);
  calcOpenItems(task, task->openDeliveredItems, kDeliveredRule);
}
