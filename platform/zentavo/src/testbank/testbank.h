#pragma once
// The scripted test bank: a provider that plays a bank from a script file (TESTBANK.md).
#include <zentavo/provider.h>

namespace zv {
ProviderPtr makeTestBankProvider(ZV_BANKING *banking);
}
