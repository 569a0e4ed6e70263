/*
 * Turns tasks and jobs into rows of a ten-column tree. addTask and addJob build a row's cells once
 * as mark-up text, give the row a job to own and enter it in the row index, where jobs added later
 * look up their parent. A parent therefore has to be added before its children, and the partners
 * and commodities read before the rows that show them. The flag bits stay numbers on the row;
 * icons and status tip are derived from them on demand through the tables below. The column
 * compares read the jobs' fields, not the cell texts.
 */
#include "views/ff_jobtree.h"
#include "app/ff_text.h"

#include <iterator>
#include <utility>

#include <strovia/value.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/iconcell.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include <editors/ff_valueedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_item.h>
#include <tables/ff_tablecells.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// In the order of FF_JobTree::Column, as are the widths, the compares and the cells built in
// addTask and addJob. The assert catches a missing entry but not two that are swapped.
constexpr const char *kHeaders[] = {
    FF_N_("FF_JobTree|Type"),  FF_N_("FF_JobTree|Enter Date"),   FF_N_("FF_JobTree|Due Date"),
    FF_N_("FF_JobTree|Code"),  FF_N_("FF_JobTree|Priority"),     FF_N_("FF_JobTree|Partner"),
    FF_N_("FF_JobTree|Memo"),  FF_N_("FF_JobTree|Total Amount"), FF_N_("FF_JobTree|Open Amount"),
    FF_N_("FF_JobTree|Flags"),
};
static_assert(std::size(kHeaders) == FF_JobTree::COLUMN_COUNT);

// Job types (BE_Job_Type) and priorities by number; NULL shows nothing.
constexpr const char *kJobTypes[] = {
    nullptr,           FF_N_("Request"), FF_N_("Offer"),   FF_N_("Order"),    FF_N_("Confirmation"), FF_N_("Release"),
    FF_N_("Delivery"), FF_N_("Invoice"), FF_N_("Payment"), FF_N_("Reminder"), FF_N_("Cancellation"),
};
constexpr const char *kPriorities[] = {nullptr, FF_N_("Priority|low"), FF_N_("Priority|medium"), FF_N_("Priority|high"),
                                       FF_N_("Priority|urgent")};

enum JobType { kOrder = 3, kRelease = 5, kDelivery = 6, kInvoice = 7, kPayment = 8 };

// The nine positions of the status column, left to right: the flag bits and icons of their
// full and partial state (a position without partial state has 0 and NULL).
struct StatusPosition {
  int fullBit;
  int partialBit;
  const char *fullIcon;
  const char *partialIcon;
};
constexpr StatusPosition kStatusPositions[FF_JobTree::STATUS_POSITIONS] = {
    {FF_JobTreeItem::FLAG_URGENT, 0, "urgent", nullptr},
    {FF_JobTreeItem::FLAG_REMINDED, 0, "reminded", nullptr},
    {FF_JobTreeItem::FLAG_BILLED_FULL, FF_JobTreeItem::FLAG_BILLED_PARTIAL, "billed_full", "billed_partial"},
    {FF_JobTreeItem::FLAG_PRINTED, 0, "fileprint", nullptr},
    {FF_JobTreeItem::FLAG_DOCUMENT, 0, "pdf", nullptr},
    {FF_JobTreeItem::FLAG_MAILED, 0, "mailappt", nullptr},
    {FF_JobTreeItem::FLAG_PAID_FULL, FF_JobTreeItem::FLAG_PAID_PARTIAL, "paid_full", "paid_partial"},
    {FF_JobTreeItem::FLAG_DELIVERED_FULL, FF_JobTreeItem::FLAG_DELIVERED_PARTIAL, "delivered_full", "delivered_part"},
    {FF_JobTreeItem::FLAG_BOOKED_FULL, FF_JobTreeItem::FLAG_BOOKED_PARTIAL, "booked_full", "booked_partial"},
};

// The status icons are 16 pixels wide with 4 between them; the status column starts wide
// enough for all nine, the others at the group trees' 100.
constexpr int kStatusIconWidth = 16;
constexpr int kStatusIconGap = 4;
// The last width is 9 * (16 + 4) = 180. Nine icons of 16 pixels with eight gaps need 9 * 16 + 8 *
// 4 = 176, so at its starting width the column has room for every position.
constexpr int kHeaderWidths[] = {100, 100, 100, 100, 100,
                                 100, 100, 100, 100, FF_JobTree::STATUS_POSITIONS *(kStatusIconWidth + kStatusIconGap)};
static_assert(std::size(kHeaderWidths) == FF_JobTree::COLUMN_COUNT);
constexpr FXint kJobColumnFloor = 48;

// The rows of the status tool tip: label, state texts when full, partial and neither.
struct StatusTip {
  const char *label;
  int fullBit;
  int partialBit;
  const char *full;
  const char *partial;
  const char *neither;
};
constexpr StatusTip kStatusTips[] = {
    {FF_N_("<b>Billing status:</b>"), FF_JobTreeItem::FLAG_BILLED_FULL, FF_JobTreeItem::FLAG_BILLED_PARTIAL,
     FF_N_("fully billed\n"), FF_N_("partially billed\n"), FF_N_("<font color=red>not</font> billed")},
    {FF_N_("<b>Payment status:</b>"), FF_JobTreeItem::FLAG_PAID_FULL, FF_JobTreeItem::FLAG_PAID_PARTIAL,
     FF_N_("fully paid\n"), FF_N_("partially paid\n"), FF_N_("<font color=red>not</font> paid")},
    {FF_N_("<b>Delivery status:</b>"), FF_JobTreeItem::FLAG_DELIVERED_FULL, FF_JobTreeItem::FLAG_DELIVERED_PARTIAL,
     FF_N_("fully delivered\n"), FF_N_("partially delivered\n"), FF_N_("<font color=red>not</font> delivered")},
    {FF_N_("<b>Booking status:</b>"), FF_JobTreeItem::FLAG_BOOKED_FULL, FF_JobTreeItem::FLAG_BOOKED_PARTIAL,
     FF_N_("fully booked\n"), FF_N_("partially booked\n"), FF_N_("<font color=red>not</font> booked")},
};

// The sections of a task's tool tip: heading, item list and the text when no item qualifies.
struct TaskSection {
  const char *heading;
  BE_ITEM_LIST *(*items)(const BE_TASK *);
  const char *none;
};
constexpr TaskSection kTaskSections[] = {
    {FF_N_("Open Orders"), BE_Task_GetOpenOrderedItems, FF_N_("<i>no undelivered orders</i>")},
    {FF_N_("Open Deliveries"), BE_Task_GetOpenDeliveredItems, FF_N_("<i>no unbilled deliveries</i>")},
    {FF_N_("Open Bills"), BE_Task_GetOpenBilledItems, FF_N_("<i>no unpaid bills</i>")},
};

// N comes from the array itself, so the bound follows when a table grows. The sign is tested
// before the cast, because -1 as size_t would be a huge index. For kJobTypes with its 11 entries,
// -1, 0 and 11 all give an empty text.
template <size_t N>
FXString tableText(const char *const (&table)[N], long index) {
  return index >= 0 && static_cast<size_t>(index) < N && table[index] ? FXString(FF_Tr(table[index])) : FXString();
}

// An item's label in a task tool tip: its memo, else its name, else its code; NULL for none.
const char *itemLabel(const BE_ITEM *item) {
  for (const char *s : {BE_Item_GetMemo(item), BE_Item_GetName(item), BE_Item_GetCode(item)})
    if (ffHasText(s)) return s;
  return nullptr;
}

// Decides by the rows it has built, not by the list, whether the section is empty: a list whose
// items are all skipped shows the same text as no list at all.
FXString taskSection(const TaskSection &section, const BE_TASK *task) {
  FXString text = "<h3>" + FXString(FF_Tr(section.heading)) + "</h3>";
  FXString rows;
  const BE_ITEM_LIST *items = section.items(task);
  for (BE_ITEM *item = items ? BE_Item_List_First(items) : nullptr; item; item = BE_Item_List_Next(item)) {
    const STV_VALUE *value = BE_Item_GetValue(item);
    const char *label = itemLabel(item);
    if (!value || STV_Value_IsNegative(value) || !label) continue;
    const FXString amount =
        ffAmountText(value, BE_Item_GetUnits(item) > 0 ? BE_Utils_ItemUnitsToString(BE_Item_GetUnits(item)) : nullptr);
    // Label and amount are plain text; a less-than sign or an ampersand in them would be read as
    // mark-up without the escaping.
    rows += "<tr><td>" + ffMarkupEscape(label) + "</td><td>" + ffMarkupEscape(amount.text()) + "</td></tr>";
  }
  return text + (rows.empty() ? FXString(FF_Tr(section.none)) : "<table>" + rows + "</table>");
}

FXString taskTooltip(const BE_TASK *task) {
  FXString tip = "<html><h2>" + FXString(FF_Tr("FF_JobTree|Task")) + "</h2>";
  for (const TaskSection &section : kTaskSections) tip += taskSection(section, task);
  return tip + "</html>";
}

// The task's memo, else the first non-empty memo of its jobs.
const char *taskMemo(const BE_TASK *task) {
  if (ffHasText(BE_Task_GetMemo(task))) return BE_Task_GetMemo(task);
  const BE_JOB_LIST *jobs = BE_Task_GetJobs(task);
  for (BE_JOB *job = jobs ? BE_Job_List_First(jobs) : nullptr; job; job = BE_Job_List_Next(job))
    if (ffHasText(BE_Job_GetMemo(job))) return BE_Job_GetMemo(job);
  return nullptr;
}

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct JobRows : FF_JobTree::Rows {};

// Indexed by column. The compares read the rows' jobs, so dates and amounts are ordered by value
// and not by their formatted text. Type, Partner and Flags have no compare here.
constexpr FXint (*kColumnCompares[])(const FF_JobTreeItem *, const FF_JobTreeItem *) = {
    nullptr,
    ffCompareDateField<JobRows, BE_Job_GetEnterDate>,
    ffCompareDateField<JobRows, BE_Job_GetDueDate>,
    ffCompareTextField<JobRows, BE_Job_GetCode>,
    ffCompareNumberField<JobRows, BE_Job_GetPriority>,
    nullptr,
    ffCompareTextField<JobRows, BE_Job_GetMemo>,
    ffCompareValueField<JobRows, BE_Job_GetTotalSum>,
    ffCompareValueField<JobRows, BE_Job_GetOpenSum>,
    nullptr,
};
static_assert(std::size(kColumnCompares) == FF_JobTree::COLUMN_COUNT);
using JobColumnSorts = FF_ColumnSorts<kColumnCompares>;

}  // namespace

void FF_JobRowIndex::forget(const FF_JobTreeItem *row) {
  const BE_JOB *job = row->getJob();
  if (!job) return;
  for (auto [map, id] : {std::pair{&jobs, BE_Job_GetId(job)}, std::pair{&tasks, BE_Job_GetTaskId(job)}}) {
    auto it = map->find(id);
    // The entry goes only if it is this row's own, as a job row carries its task's id too. When
    // job 5 of task 2 is deleted, jobs[5] is erased, but tasks[2] points at the task's row and
    // stays, so later jobs still find it.
    if (it != map->end() && it->second == row) map->erase(it);
  }
}

FF_JobTreeItem *FF_JobRowIndex::find(const Map &map, uint32_t id) {
  auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}

FXIMPLEMENT(FF_JobTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_JobTreeItem::FF_JobTreeItem(const FXString &text, int f, BE_JOB *j, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), job(j), flags(f) {
  setText(text);
}

FF_JobTreeItem::~FF_JobTreeItem() {
  // FF_JobTree::append sets index, so a row that was not appended has nothing to leave. The job
  // member is still alive in the destructor body, which forget needs to read the ids.
  if (index) index->forget(this);
}

void FF_JobTreeItem::drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h,
                                const FXchar *text, FXuint len) const {
  const auto *jobs = dynamic_cast<const FF_JobTree *>(tree);
  if (col != FF_JobTree::COLUMN_FLAGS || !jobs) {
    FF_GroupTreeItem::drawColumn(tree, dc, col, x, y, w, h, text, len);
    return;
  }
  const FXint right = x + w;
  // A column too narrow for every position shows the flags that are set, side by side, so
  // that none of them is hidden behind the empty places before it.
  const bool setOnly = getColumnContentWidth(tree, col, text, len) > w;
  // With room for all, unset positions draw their blank icon, which keeps a flag at the same place
  // in every row. In a column of 100 pixels, too narrow for the 176 of nine icons, a row with only
  // printed and mailed set draws those two from the left edge, 20 pixels apart.
  for (int position = 0; position < FF_JobTree::STATUS_POSITIONS; position++) {
    FXIcon *icon = jobs->statusIcon(position, flags);
    const StatusPosition &p = kStatusPositions[position];
    if (!icon || (setOnly && !(flags & (p.fullBit | p.partialBit)))) continue;
    if (!widgora::drawIconWithin(dc, icon, x, y, h, right)) return;
    x += icon->getWidth() + kStatusIconGap;
  }
}

FXint FF_JobTreeItem::getColumnContentWidth(const FXXCheckTree *tree, FXint col, const FXchar *text, FXuint len) const {
  const auto *jobs = dynamic_cast<const FF_JobTree *>(tree);
  if (col != FF_JobTree::COLUMN_FLAGS || !jobs) return FF_GroupTreeItem::getColumnContentWidth(tree, col, text, len);
  // Counts the blank icons too, so with icons of equal width the result does not depend on the
  // flags. The gap comes only before the second and later icons: three of 16 pixels give 16 + 20 +
  // 20 = 56.
  FXint w = 0;
  for (int position = 0; position < FF_JobTree::STATUS_POSITIONS; position++)
    if (FXIcon *icon = jobs->statusIcon(position, flags)) w += (w > 0 ? kStatusIconGap : 0) + icon->getWidth();
  return w;
}

FXString FF_JobTreeItem::getColumnTooltipText(FXint col) {
  if (!job) return FXXCheckTreeItem::getColumnTooltipText(col);
  if (col == FF_JobTree::COLUMN_FLAGS) {
    FXString tip = "<html><table>";
    for (const StatusTip &row : kStatusTips) {
      // Full is tested before partial, as in statusIcon, so tip and icon agree when both bits are
      // set: flags 0xC0 read as fully billed, 0x80 as partially billed, 0 as not billed.
      const char *state = (flags & row.fullBit) ? row.full : (flags & row.partialBit) ? row.partial : row.neither;
      tip += "<tr><td>" + FXString(FF_Tr(row.label)) + "</td><td>" + FF_Tr(state) + "</td></tr>";
    }
    return tip + "</table></html>";
  }
  // Only addTask fills tooltip, so job rows get the base class text here.
  return tooltip.empty() ? FXXCheckTreeItem::getColumnTooltipText(col) : tooltip;
}

FXIMPLEMENT(FF_JobTree, FF_GroupTree, nullptr, 0)

FF_JobTree::FF_JobTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders, kHeaderWidths);
  // Ten columns share the width of a small screen: where they do not fit, the widest give way
  // down to their captions, so that the amounts and the flags stay in view.
  setColumnFloor(kJobColumnFloor);
  auto *app = dynamic_cast<FXXApp *>(getApp());
  // Without an FXXApp the icon members keep their NULL initial values, which drawColumn and
  // create() skip.
  if (!app) return;
  for (int position = 0; position < STATUS_POSITIONS; position++) {
    const StatusPosition &p = kStatusPositions[position];
    statusIcons[position][0] = app->getIcon(p.fullIcon);
    statusIcons[position][1] = p.partialIcon ? app->getIcon(p.partialIcon) : nullptr;
    statusIcons[position][2] = app->getIcon("empty16x16");
  }
  docIcon = app->getIcon("doc24x24");
  deliveryIcon = app->getIcon("van24x24");
  invoiceIcon = app->getIcon("bill24x24");
  paymentIcon = app->getIcon("payment24x24");
}

// Members are destroyed before the base class destructor runs. Rows deleted only there would call
// forget, through their index pointer, on an index that no longer exists.
FF_JobTree::~FF_JobTree() {
  // The rows leave the index while it still exists.
  clearItems();
}

void FF_JobTree::create() {
  FF_GroupTree::create();
  for (auto &position : statusIcons)
    for (FXIcon *icon : position)
      if (icon) icon->create();
  for (FXIcon *icon : {docIcon, deliveryIcon, invoiceIcon, paymentIcon})
    if (icon) icon->create();
}

FXIcon *FF_JobTree::statusIcon(int position, int rowFlags) const {
  if (position < 0 || position >= STATUS_POSITIONS) return nullptr;
  const StatusPosition &p = kStatusPositions[position];
  // With flags 0xC at position 6 both paid bits are set and the full icon is taken; 0x8 alone
  // takes the partial one, and 0 falls through to the blank. A partialBit of 0 matches no flags.
  if (rowFlags & p.fullBit) return statusIcons[position][0];
  if (rowFlags & p.partialBit) return statusIcons[position][1];
  return statusIcons[position][2];
}

void FF_JobTree::readPartnersAndCommodities() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return;
  // Read into a fresh list that replaces the old one only on success, so a read that breaks off
  // halfway leaves no mixture. The currencies are read whether or not the partners could be. Rows
  // already in the tree keep their cell texts.
  be::PartnerListPtr newPartners(BE_Partner_List_new());
  int rv = BE_Book_ReadPartnerList(book, BE_BOOK_TABLE_TYPE_PARTNER, newPartners.get());
  if (rv < 0)
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to read the partners (%d)", rv);
  else
    partners = std::move(newPartners);
  be::CommodityListPtr newCommodities(BE_Commodity_List_new());
  rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, newCommodities.get());
  if (rv < 0)
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
  else
    commodities = std::move(newCommodities);
}

FXString FF_JobTree::partnerText(uint32_t partnerId) const {
  // An id of 0, an id missing from the list and a list not yet read all end in an empty cell.
  const BE_PARTNER *partner = partnerId && partners ? BE_Partner_List_GetById(partners.get(), partnerId) : nullptr;
  if (!partner) return FXString();
  return ffMarkupEscape(ffPartnerPath(partner).text());
}

FXString FF_JobTree::amountCell(const STV_VALUE *sum, uint32_t commodityId) const {
  // A cleared sum gives an empty cell.
  if (!sum) return FXString();
  const FXString amount = ffAmountText(sum, commodityId, commodities.get());
  // The alignment tag is put around the amount after the escaping, otherwise it would be escaped
  // itself and show as text.
  return "<right>" + ffMarkupEscape(amount.text()) + "</right>";
}

FXIcon *FF_JobTree::typeIcon(int jobType) const {
  switch (jobType) {
  case kDelivery: return deliveryIcon;
  case kInvoice: return invoiceIcon;
  case kPayment: return paymentIcon;
  case 1:
  case 2:
  case 3:
  case 4:
  case 5:
  case 9:
  case 10: return docIcon;
  default: return nullptr;
  }
}

void FF_JobTree::append(FXFoldingItem *parent, FF_JobTreeItem *row) {
  // From here on the row's destructor takes it out of the index. Entering it in the maps is left
  // to addTask and addJob, which know the id.
  row->index = &rows;
  appendItem(parent, row, FALSE);
}

void FF_JobTree::addTask(const BE_TASK *task, int flags) {
  const uint32_t commodityId = BE_Task_GetCommodityId(task);
  // One cell per column in header order. A task has no due date, code or priority to show, and the
  // flags cell is empty because drawColumn paints icons there instead of text.
  const FXString label = ffRowText({
      FF_Tr("FF_JobTree|Task"),
      ffDateText(BE_Task_GetEnterDate(task)),
      FXString(),
      FXString(),
      FXString(),
      partnerText(BE_Task_GetPartnerId(task)),
      ffMarkupEscape(taskMemo(task)),
      amountCell(BE_Task_GetTotalSum(task), commodityId),
      amountCell(BE_Task_GetOpenSum(task), commodityId),
      FXString(),
  });
  // Gives the task row a job as the other rows have, so that lookups by task id and the sort by
  // enter date need no special case for it.
  BE_JOB *placeholder = BE_Job_new();
  BE_Job_SetTaskId(placeholder, BE_Task_GetId(task));
  BE_Job_SetEnterDate(placeholder, BE_Task_GetEnterDate(task));
  auto *row = new FF_JobTreeItem(label, flags, placeholder, docIcon, docIcon, nullptr);
  // Built now from the task, which the row does not keep, so later changes to the task do not
  // reach the tip.
  row->tooltip = taskTooltip(task);
  append(nullptr, row);
  rows.addTaskRow(BE_Task_GetId(task), row);
}

void FF_JobTree::addJob(BE_JOB *job, int flags) {
  FF_JobTreeItem *parent = nullptr;
  // A job with reference 7 and task 3 goes below job 7, below task 3 if job 7 has no row yet, and
  // to the root if neither is there. An id of 0 means none and is not logged. A row is not moved
  // when its parent is added later.
  if (BE_Job_GetReferenceId(job)) {
    parent = rows.jobRow(BE_Job_GetReferenceId(job));
    if (!parent) VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Reference job not found, reassigning to task");
  }
  if (!parent && BE_Job_GetTaskId(job)) {
    parent = rows.taskRow(BE_Job_GetTaskId(job));
    if (!parent) VELK_LOG_ERROR(FF_ENGINE_LOG_DOMAIN, "Task not found, reassigning to root");
  }
  const int type = BE_Job_GetType(job);
  const uint32_t commodityId = BE_Job_GetCommodityId(job);
  const FXString label = ffRowText({
      tableText(kJobTypes, type),
      ffDateText(BE_Job_GetEnterDate(job)),
      ffDateText(BE_Job_GetDueDate(job)),  // every job that has one: offers and reminders too
      ffMarkupEscape(BE_Job_GetCode(job)),
      tableText(kPriorities, BE_Job_GetPriority(job)),
      partnerText(BE_Job_GetPartnerId(job)),
      ffMarkupEscape(BE_Job_GetMemo(job)),
      type == kRelease || type == kDelivery ? FXString() : amountCell(BE_Job_GetTotalSum(job), commodityId),
      type == kInvoice ? amountCell(BE_Job_GetOpenSum(job), commodityId) : FXString(),
      FXString(),
  });
  FXIcon *icon = typeIcon(type);
  auto *row = new FF_JobTreeItem(label, flags, job, icon, icon, nullptr);
  append(parent, row);
  // Id 0 means no reference to the lookup above, so a row entered under it would not be found. For
  // an id already present, emplace keeps the earlier row.
  if (BE_Job_GetId(job)) rows.addJobRow(BE_Job_GetId(job), row);
}

void FF_JobTree::addJob(const BE_JOB *job, int flags) { addJob(BE_Job_dup(job), flags); }

FF_JobTreeItem *FF_JobTree::findJobItemById(int id) const { return findObjectItemById<JobRows>(this, id); }

FF_JobTreeItem *FF_JobTree::findTaskItemById(int taskId) const {
  // Looks at top-level rows only: the jobs below a task carry the same task id and must not be
  // returned in its place.
  for (FXFoldingItem *i = getFirstItem(); i; i = i->getNext()) {
    auto *row = dynamic_cast<FF_JobTreeItem *>(i);
    if (row && row->getJob() && BE_Job_GetTaskId(row->getJob()) == static_cast<uint32_t>(taskId)) return row;
  }
  return nullptr;
}

// The job belongs to the row, so the pointer is valid only while the row exists. Having no current
// row is logged as debug, a current row of another kind as an error.
BE_JOB *FF_JobTree::getCurrentJob() const {
  FXFoldingItem *current = getCurrentItem();
  if (!current) {
    VELK_LOG_DEBUG(nullptr, "No current item");
    return nullptr;
  }
  auto *item = dynamic_cast<FF_GroupTreeItem *>(current);
  if (!item || !item->isObjectItem()) {
    VELK_LOG_ERROR(nullptr, "Item is no group");
    return nullptr;
  }
  auto *row = dynamic_cast<FF_JobTreeItem *>(item);
  if (!row) {
    VELK_LOG_ERROR(nullptr, "Item is no job");
    return nullptr;
  }
  return row->getJob();
}

BE_JOB *FF_JobTree::getFirstSelectedJob() const { return firstSelectedObject<JobRows>(this); }

void FF_JobTree::selectJob(int id, FXbool on) { selectObject<JobRows>(this, id, on); }

void FF_JobTree::setCurrentJob(int id, FXbool notify) {
  if (FF_JobTreeItem *row = findJobItemById(id)) setCurrentItem(row, notify);
}

void FF_JobTree::setCurrentJobByPtr(const BE_JOB *job, FXbool notify) {
  if (FF_JobTreeItem *row = findJobItemByPtr(job)) setCurrentItem(row, notify);
}

void FF_JobTree::makeJobVisible(int id) {
  FF_JobTreeItem *row = findJobItemById(id);
  if (!row) return;
  // Opens from the row up to its root. This comes before the scrolling, because a row below a
  // closed ancestor is not displayed.
  for (FXFoldingItem *i = row; i; i = i->getParent()) expandTree(i, TRUE);
  makeItemVisible(row);
}

void FF_JobTree::expandTask(int taskId) {
  // A task row is found by the task id that addTask put into its placeholder job.
  FF_JobTreeItem *row = findObjectItem<JobRows>(this, [taskId](const FF_JobTreeItem *r) {
    return BE_Job_GetTaskId(r->getJob()) == static_cast<uint32_t>(taskId);
  });
  if (row) expandTree(row, TRUE);
}

void FF_JobTree::sortByColumn(FXint col, FXbool up) { sortWith(this, JobColumnSorts::get(col, up), col, up, nullptr); }
