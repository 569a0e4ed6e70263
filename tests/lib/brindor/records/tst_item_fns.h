#pragma once
// Hand-written operation of the test-only TST_Item, reached through the generated header.
#include <string>

// "<id>:<label>".
std::string TST_Item_Describe(const TST_ITEM *item);
