#pragma once
// Hand-written functions of BE_Task: open item quantities computed from its jobs.
#include <engine/lib/book/be_task.h>

// Adds the lines of the task's orders to, and subtracts its deliveries from, the entries of
// the open ordered list (one entry per item code, matched ignoring ASCII case); entries whose
// quantity ends at zero are removed. Expects the list empty, as after reading.
void BE_Task_CalcOpenOrderedItems(BE_TASK *task);
// The same for the open delivered list: deliveries add, invoices subtract.
void BE_Task_CalcOpenDeliveredItems(BE_TASK *task);
