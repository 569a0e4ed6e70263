#pragma once
// Everything the object database offers.
#include <strovia/column.h>
#include <strovia/db.h>
#include <strovia/init.h>
#include <strovia/object.h>
#include <strovia/query.h>
#include <strovia/session.h>
#include <strovia/userdb.h>
#include <strovia/value.h>
