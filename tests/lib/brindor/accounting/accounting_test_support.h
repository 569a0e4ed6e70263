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

using Commodity = Owned<BE_COMMODITY, BE_Commodity_free>;
using CommodityListPtr = Owned<BE_COMMODITY_LIST, BE_Commodity_List_free>;
using PriceListPtr = Owned<BE_PRICE_LIST, BE_Price_List_free>;
using Rule = Owned<BE_RULE, BE_Rule_free>;
using AccountTree = Owned<BE_ACCOUNT_TREE, BE_Account_Tree_free>;
using Account = Owned<BE_ACCOUNT, BE_Account_free>;
using Statement = Owned<BE_STATEMENT, BE_Statement_free>;
using StatementListPtr = Owned<BE_STATEMENT_LIST, BE_Statement_List_free>;
using Split = Owned<BE_SPLIT, BE_Split_free>;
using Transaction = Owned<BE_TRANSACTION, BE_Transaction_free>;
using TransactionListPtr = Owned<BE_TRANSACTION_LIST, BE_Transaction_List_free>;

}  // namespace acctest
