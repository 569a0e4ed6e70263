#pragma once
// The names of every icon the programs load from the application's icon set ('!' marks the
// greyed form of an icon); the icon test and the widget gallery both go through it.
namespace guitest {

inline constexpr const char *kProgramIcons[] = {
    "closetab", "bankaccount", "account", "partners", "transfers", "outbox", "business", "vehicles",
    "counters", "shares", "reports", "minifolderopen", "minifolder", "arrow-left", "arrow-right",
    "arrow-up", "arrow-down", "minus", "plus", "booked_full", "!booked_full", "booked_partial",
    "multisplit", "!multisplit", "multicurrency", "!multicurrency", "new", "!new", "accept", "reject",
    "paid_full", "paid_partial", "billed_full", "billed_partial", "delivered_full", "delivered_part",
    "empty16x16", "retrieve", "urgent", "reminded", "fileprint", "pdf", "mailappt", "doc24x24",
    "van24x24", "bill24x24", "payment24x24"};

}  // namespace guitest
