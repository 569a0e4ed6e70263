// Statement commands: dbimport, dbrecon, dblisttrans, dblisttransfers and exportStm.
#include <gtest/gtest.h>

#include "clirun.h"
