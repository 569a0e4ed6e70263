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

// The shared helpers this area uses.
using brindortest::Account, brindortest::AccountTree, brindortest::Buffer, brindortest::Commodity, brindortest::DbNode, brindortest::LogCapture, brindortest::Owned,
    brindortest::Price, brindortest::Split, brindortest::Statement, brindortest::Transaction, brindortest::Value, brindortest::date, brindortest::newBuffer, brindortest::text,
    brindortest::value;

using CommodityListPtr = be::CommodityListPtr;
using PriceListPtr = be::PriceListPtr;
using Rule = be::RulePtr;
using StatementListPtr = be::StatementListPtr;
using TransactionListPtr = be::TransactionListPtr;

}  // namespace acctest
