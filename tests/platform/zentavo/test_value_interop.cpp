// Amount texts pass between the banking layer and the object database without loss.
#include "zvtest.h"

#include <strovia/value.h>

#include <gtest/gtest.h>

using namespace zvtest;

TEST(ValueInterop, BothLayersReadEachOthersText) {
  for (const char *in : {"-12.50", "0.01", "1/3", "-22/7", "123456789.000001", "0"}) {
    ValuePtr zv(ZV_Value_fromString(in));
    ASSERT_NE(zv, nullptr) << in;
    std::unique_ptr<STV_VALUE, Deleter<STV_VALUE, STV_Value_free>> stv(
        STV_Value_fromString(text(zv.get()).c_str()));
    ASSERT_NE(stv, nullptr) << in;
    BufferPtr buf = newBuffer();
    ASSERT_EQ(STV_Value_toString(stv.get(), buf.get()), 0);
    EXPECT_EQ(std::string(VELK_Buffer_GetStart(buf.get())), text(zv.get())) << in;
    ValuePtr back(ZV_Value_fromString(VELK_Buffer_GetStart(buf.get())));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ZV_Value_Compare(back.get(), zv.get()), 0) << in;
  }
}
