// Group trees of many rows: a job tree of 4,000 and of 40,000 jobs (20 per task), whose jobs
// find their parent rows through an id map, so the time per job stays flat (goal: at 40,000
// at most 1.5 times that at 4,000); and a transfer tree of 50,000 transfers in month folders,
// filled, sorted by Amount and painted, beside a plain group tree of the same rows (goal:
// within 2 times).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <widgora/app.h>

#include <views/ff_grouptree.h>
#include <views/ff_jobtree.h>
#include <views/ff_transfertree.h>

#include "bench_display.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

constexpr int kJobsPerTask = 20;
constexpr int kTransfers = 50000;
constexpr int kMonths = 48;

// Seconds per job to fill a job tree with jobs jobs: a task row per 20 jobs, every job but
// the first of a task below the job before it (its reference).
double secondsPerJob(FXApp *app, int jobs) {
  auto *win = new FXMainWindow(app, "jobs", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  auto *tree = new FF_JobTree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  win->create();
  const double seconds = bench::secondsOf([&] {
    for (int t = 0; t < jobs / kJobsPerTask; t++) {
      BE_TASK *task = BE_Task_new();
      BE_Task_SetId(task, t + 1);
      tree->addTask(task, 0);
      BE_Task_free(task);
      for (int j = 0; j < kJobsPerTask; j++) {
        const uint32_t id = t * kJobsPerTask + j + 1;
        BE_JOB *job = BE_Job_new();
        BE_Job_SetId(job, id);
        BE_Job_SetType(job, 3 + j % 5);
        BE_Job_SetTaskId(job, t + 1);
        if (j > 0) BE_Job_SetReferenceId(job, id - 1);
        tree->addJob(job, j & 0x7f);
      }
    }
  });
  delete win;
  return seconds / jobs;
}

// A transfer of month m with an amount that is not in the order of adding.
BE_STATEMENT *transfer(int i) {
  BE_STATEMENT *st = BE_Statement_new();
  BE_Statement_SetId(st, i + 1);
  char text[64];
  std::snprintf(text, sizeof(text), "%d.%02d", (i * 7919) % 100000, i % 100);
  STV_VALUE *value = STV_Value_fromString(text);
  BE_Statement_SetValue(st, value);
  STV_Value_free(value);
  BE_Statement_SetCurrency(st, "EUR");
  std::snprintf(text, sizeof(text), "Partner %d", i % 977);
  BE_Statement_SetRemoteName(st, text);
  std::snprintf(text, sizeof(text), "Invoice %d\nCustomer %d", i, i % 333);
  BE_Statement_SetPurpose(st, text);
  VELK_DATE *date = VELK_Date_fromGregorian(2020 + (i % kMonths) / 12, (i % kMonths) % 12 + 1, 1 + i % 28);
  BE_Statement_SetDate(st, date);
  VELK_Date_free(date);
  BE_Statement_SetStatus(st, i % 11);
  return st;
}

// Month folders as the transfers page makes them.
void addMonths(FF_GroupTree *tree) {
  for (int m = 0; m < kMonths; m++) {
    BE_GROUP *g = BE_Group_new();
    BE_Group_SetId(g, m + 1);
    char name[16];
    std::snprintf(name, sizeof(name), "%04d/%02d", 2020 + m / 12, m % 12 + 1);
    BE_Group_SetName(g, name);
    tree->addGroup(g);
  }
}

// Fills, sorts by the column and paints a tree in a shown window, expanded: seconds. The rows'
// data is made beforehand (prepare(i)), as the owner reads it from the book before it fills.
template <class Row>
double fillSortPaint(FXApp *app, const std::function<FF_GroupTree *(FXComposite *)> &make,
                     const std::function<Row(int)> &prepare,
                     const std::function<void(FF_GroupTree *, FXFoldingItem *, Row)> &add, int sortColumn) {
  std::vector<Row> rows;
  rows.reserve(kTransfers);
  for (int i = 0; i < kTransfers; i++) rows.push_back(prepare(i));
  auto *win = new FXMainWindow(app, "transfers", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  const double seconds = bench::secondsOf([&] {
    FF_GroupTree *tree = make(win);
    addMonths(tree);
    // The page keeps the folders it made, as here.
    std::vector<FXFoldingItem *> months;
    for (FXFoldingItem *m = tree->getFirstItem(); m; m = m->getNext()) months.push_back(m);
    for (int i = 0; i < kTransfers; i++) add(tree, months[i % kMonths], rows[i]);
    tree->sortByColumn(sortColumn, TRUE);
    tree->expandAll();
    win->create();
    win->show(PLACEMENT_DEFAULT);
    bench::settle(app);
  });
  delete win;
  return seconds;
}

void benchJobs(FXApp *app) {
  const bench::Pairs pairs =
      bench::measurePairs([&] { return secondsPerJob(app, 40000); }, [&] { return secondsPerJob(app, 4000); });
  std::printf("job tree: fill, per job at 40,000 jobs %.2f us, at 4,000 jobs %.2f us, ratio %s %s\n",
              pairs.medianWork() * 1e6, pairs.medianFloor() * 1e6, pairs.ratioText().c_str(),
              pairs.ratioGoal(1.5).c_str());
}

void benchTransfers(FXApp *app) {
  const int columns[] = {FF_TransferTree::COLUMN_DATE, FF_TransferTree::COLUMN_NAME,   FF_TransferTree::COLUMN_PURPOSE,
                         FF_TransferTree::COLUMN_TYPE, FF_TransferTree::COLUMN_AMOUNT, FF_TransferTree::COLUMN_STATUS,
                         FF_TransferTree::COLUMN_ID};
  auto transfers = [&] {
    return fillSortPaint<BE_STATEMENT *>(
        app,
        [&](FXComposite *p) {
          auto *t = new FF_TransferTree(p, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
          for (int type : columns) t->addColumn(type, 120);
          return t;
        },
        transfer,
        [](FF_GroupTree *t, FXFoldingItem *month, BE_STATEMENT *st) {
          static_cast<FF_TransferTree *>(t)->addTransferToItem(st, month, 0);
        },
        4);
  };
  // The floor: the same rows as fixed texts of plain object items, sorted by the folders' names.
  auto plain = [&] {
    return fillSortPaint<FXString>(
        app,
        [&](FXComposite *p) {
          auto *t = new FF_GroupTree(p, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
          for (const char *h : {"Date", "Name", "Purpose", "Type", "Amount", "Status", "Id"})
            t->appendHeader(h, nullptr, 120);
          return t;
        },
        [](int i) {
          return FXStringFormat(
              "2020/01/01\tPartner %d\tInvoice %d-Customer %d\tTransfer\t<right>%d.%02d EUR</right>\t\t%d\t", i % 977,
              i, i % 333, (i * 7919) % 100000, i % 100, i + 1);
        },
        [](FF_GroupTree *t, FXFoldingItem *month, FXString text) {
          auto *item = new FF_GroupTreeItem(nullptr, nullptr, nullptr);
          item->setText(text);
          t->appendItem(month, item, FALSE);
        },
        0);
  };
  const bench::Pairs pairs = bench::measurePairs(transfers, plain);
  std::printf(
      "transfer tree: %d transfers in %d month folders filled, sorted by Amount and painted %.3f s, "
      "plain group tree %.3f s, ratio %s %s\n",
      kTransfers, kMonths, pairs.medianWork(), pairs.medianFloor(), pairs.ratioText().c_str(),
      pairs.ratioGoal(2).c_str());
}

}  // namespace

int main() {
  {
    bench::ToolkitApp app("bench_trees");
    benchJobs(app.get());
    benchTransfers(app.get());
  }
  return 0;
}
