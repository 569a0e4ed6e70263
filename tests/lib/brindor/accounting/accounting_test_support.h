#pragma once
// Owning holders of the accounting records, on top of the engine tests' shared helpers.
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>

#include "brindor_test_support.h"

namespace acctest {

using namespace brindortest;

using CommodityListPtr = Owned<BE_COMMODITY_LIST, BE_Commodity_List_free>;
using PriceListPtr = Owned<BE_PRICE_LIST, BE_Price_List_free>;
using Rule = Owned<BE_RULE, BE_Rule_free>;
using StatementListPtr = Owned<BE_STATEMENT_LIST, BE_Statement_List_free>;
using TransactionListPtr = Owned<BE_TRANSACTION_LIST, BE_Transaction_List_free>;

}  // namespace acctest
