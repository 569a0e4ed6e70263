// Layout of session descriptors and their lists.
#ifndef STROVIA_SESSION_INTERNAL_H
#define STROVIA_SESSION_INTERNAL_H

#include "ownedlist.h"

#include <strovia/session.h>

#include <velkano/vtime.h>

#include <cstdint>
#include <memory>
#include <string>
#include <velkano/holders.h>

// The list link is part of the descriptor itself. hasUserName keeps an absent user name apart from
// an empty one; the getter returns null only for the former.
struct STV_SESSIONDESCR : stv::ListLink<STV_SESSIONDESCR> {
  uint32_t sessionId = 0;
  velk::TimePtr dateTime{nullptr};
  bool hasUserName = false;
  std::string userName;
  int additions = 0;
  int deletions = 0;
  int modifications = 0;
};

struct STV_SESSIONDESCR_LIST {
  stv::OwnedList<STV_SESSIONDESCR> sessions;
};

#endif
