#pragma once
// The whole online-banking layer.
#include <zentavo/accountspec.h>
#include <zentavo/balance.h>
#include <zentavo/banking.h>
#include <zentavo/bankinfo.h>
#include <zentavo/dialogs.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/user.h>
#include <zentavo/value.h>
