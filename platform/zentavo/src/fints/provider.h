#pragma once
// The online banking provider "fints": PIN/TAN dialogs with the bank over HTTPS.
#include "dialog.h"

#include <zentavo/provider.h>

namespace zv::fints {

// Makes the transport of a user's session; the default posts to the user's server address
// over HTTPS (trusting the PEM file in the user's provider data "caFile" as well).
using TransportMaker = std::function<Transport(const ZV_USER *user)>;

// The provider with another transport (tests play the bank with it).
ProviderPtr makeProvider(TransportMaker maker);

}  // namespace zv::fints

namespace zv {
ProviderPtr makeFintsProvider(ZV_BANKING *banking);
}
