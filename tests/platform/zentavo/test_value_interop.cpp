// Amount texts pass between the banking layer and the object database without loss.
#include "zvtest.h"

#include <strovia/value.h>

#include <gtest/gtest.h>
#include <strovia/holders.h>

using namespace zvtest;

// Each text goes from the banking layer to the database layer and back. Both must write identical
// text, and the value read back must compare equal. The fractions 1/3 and -22/7 show that neither
// side falls back to a rounded decimal.
TEST(ValueInterop, BothLayersReadEachOthersText) {
  for (const char *in : {"-12.50", "0.01", "1/3", "-22/7", "123456789.000001", "0"}) {
    zv::ValuePtr banking(ZV_Value_fromString(in));
    ASSERT_NE(banking, nullptr) << in;
    stv::ValuePtr exact(
        STV_Value_fromString(text(banking.get()).c_str()));
    ASSERT_NE(exact, nullptr) << in;
    velk::BufferPtr buf = newBuffer();
    ASSERT_EQ(STV_Value_toString(exact.get(), buf.get()), 0);
    EXPECT_EQ(std::string(VELK_Buffer_GetStart(buf.get())), text(banking.get())) << in;
    zv::ValuePtr back(ZV_Value_fromString(VELK_Buffer_GetStart(buf.get())));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ZV_Value_Compare(back.get(), banking.get()), 0) << in;
  }
}
