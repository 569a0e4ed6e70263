#pragma once
// Deleting a record the user was asked about: the record's version is read before the
// question, and the deletion (FF_App::deleteRecord) goes ahead only while the book still holds
// that version, so a record another program changed or deleted meanwhile is refused in words.
#include <cstdint>

#include <strovia/holders.h>

class FF_App;

// The record as the book holds it before the question; NULL when it cannot be read.
stv::ObjectPtr ffReadAskedVersion(FF_App *app, int tableType, uint32_t id);
// FF_App::deleteRecord of the record, refused (in words) when the book no longer holds it as
// askedVersion (NULL: by the id alone) → true when committed.
bool ffDeleteAskedRecord(FF_App *app, int tableType, uint32_t id, const STV_OBJECT *askedVersion);
