#pragma once
// What the job editor takes from a partner of the book: the address its document goes to
// and the name printed on it.
#include <cstdint>

#include <fx.h>

typedef struct BE_ADDRESS BE_ADDRESS;
typedef struct BE_PARTNER BE_PARTNER;

// The address flags a job type wants: billing for requests to releases and invoices,
// delivery for deliveries, payments, cancellations and unknown types, none otherwise.
uint32_t ffJobAddressFlags(int jobType);

// The partner's first address carrying every wanted flag (with none wanted the first one),
// else its first address; NULL for a partner without addresses.
const BE_ADDRESS *ffJobAddressOf(const BE_PARTNER *partner, int jobType);

// Title, first name and last name of the partner, the ones present joined by single blanks.
FXString ffPartnerFullName(const BE_PARTNER *partner);
