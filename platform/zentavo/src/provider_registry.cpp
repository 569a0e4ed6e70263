// The providers a banking handle knows: the built-in ones, made on first use, and those a
// program or test added.
#include "banking_internal.h"

#include "fints/provider.h"
#include "testbank/testbank.h"

#include <zentavo/provider.h>

#include <velkano/error.h>

#include <algorithm>
#include <iterator>

namespace {

struct BuiltinProvider {
  const char *name;
  zv::ProviderFactory make;
};

// One line per built-in provider.
const BuiltinProvider builtinProviders[] = {
    {"fints", zv::makeFintsProvider},
    {"testbank", zv::makeTestBankProvider},
};

}  // namespace

namespace zv {

// The handle takes the provider over and replaces one of the same name, which makes pointers that
// findProvider gave out for it invalid. A provider added under a built-in name takes precedence,
// since findProvider looks in the map first.
int addProvider(ZV_BANKING *banking, ProviderPtr provider) {
  if (banking == nullptr || !provider || provider->name() == nullptr)
    return VELK_ERROR_INVALID;
  std::string name = provider->name();
  banking->providers[name] = std::move(provider);
  return 0;
}

Provider *findProvider(ZV_BANKING *banking, const char *name) {
  if (banking == nullptr || name == nullptr)
    return nullptr;
  auto it = banking->providers.find(name);
  if (it != banking->providers.end())
    return it->second.get();
  for (const BuiltinProvider &builtin : builtinProviders) {
    if (std::string(builtin.name) != name)
      continue;
    ProviderPtr made = builtin.make(banking);
    // A failed attempt is not remembered, so the next call tries to make the provider again.
    if (!made)
      return nullptr;
    // The plain pointer is taken before the move empties made. The handle stays the owner, and
    // callers must not free the result.
    Provider *provider = made.get();
    banking->providers[name] = std::move(made);
    return provider;
  }
  return nullptr;
}

std::vector<std::string> providerNames(ZV_BANKING *banking) {
  std::vector<std::string> names;
  for (const BuiltinProvider &builtin : builtinProviders)
    names.push_back(builtin.name);
  if (banking != nullptr)
    for (const auto &[name, provider] : banking->providers)
      names.push_back(name);
  std::sort(names.begin(), names.end());
  // unique drops equal neighbours only, hence the sort before it. A built-in provider already in
  // use is listed twice up to here, once from each source.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace zv
