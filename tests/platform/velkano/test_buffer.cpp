/*
 * Checks the growing byte buffer, mainly how its position relates to its content. Appending goes
 * to the end and takes the position along, while inserting works at the position and leaves it
 * there. Further tests cover cropping, refused arguments and who frees the memory passed in.
 */
#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "buffer_testing.h"

namespace {

using velk::BufferPtr;
using velktest::contentOf;
using velktest::newBuffer;

}  // namespace

TEST(VelkBuffer, NewBufferIsEmptyTerminatedAtPositionZero) {
  auto buf = newBuffer();
  EXPECT_EQ(0u, VELK_Buffer_GetUsedBytes(buf.get()));
  EXPECT_EQ(0u, VELK_Buffer_GetPos(buf.get()));
  EXPECT_STREQ("", VELK_Buffer_GetStart(buf.get()));
}

// The position is set back to 1 before the next append to show that appending ignores it.
TEST(VelkBuffer, AppendsWriteAtTheEndAndMoveThePositionThere) {
  auto buf = newBuffer();
  ASSERT_EQ(0, VELK_Buffer_AppendString(buf.get(), "abc"));
  EXPECT_EQ(3u, VELK_Buffer_GetPos(buf.get()));
  ASSERT_EQ(0, VELK_Buffer_SetPos(buf.get(), 1));
  ASSERT_EQ(0, VELK_Buffer_AppendByte(buf.get(), 'd'));
  ASSERT_EQ(0, VELK_Buffer_AppendBytes(buf.get(), "e\0f", 3));
  ASSERT_EQ(0, VELK_Buffer_AppendArgs(buf.get(), "%d-%s", 42, "x"));
  ASSERT_EQ(0, VELK_Buffer_FillWithBytes(buf.get(), '.', 3));
  // Seven bytes up to the "f", four for "42-x" and three dots make 14. The length is spelled out
  // because a zero byte lies in the middle.
  EXPECT_EQ(std::string("abcde\0f42-x...", 14), contentOf(buf.get()));
  EXPECT_EQ(14u, VELK_Buffer_GetPos(buf.get()));
  // A closing zero follows the content and is not counted in the used bytes.
  EXPECT_EQ('\0', VELK_Buffer_GetStart(buf.get())[14]);
}

TEST(VelkBuffer, InsertsWriteAtThePositionAndLeaveIt) {
  auto buf = newBuffer();
  ASSERT_EQ(0, VELK_Buffer_AppendString(buf.get(), "Bank"));
  ASSERT_EQ(0, VELK_Buffer_SetPos(buf.get(), 0));
  // Repeated inserts at position 0 prepend: how account paths are built leaf first.
  ASSERT_EQ(0, VELK_Buffer_InsertByte(buf.get(), ':'));
  ASSERT_EQ(0, VELK_Buffer_InsertString(buf.get(), "Assets"));
  EXPECT_EQ("Assets:Bank", contentOf(buf.get()));
  EXPECT_EQ(0u, VELK_Buffer_GetPos(buf.get()));
  // Position 6 lies between "Assets" and the colon.
  ASSERT_EQ(0, VELK_Buffer_SetPos(buf.get(), 6));
  ASSERT_EQ(0, VELK_Buffer_InsertString(buf.get(), "!"));
  EXPECT_EQ("Assets!:Bank", contentOf(buf.get()));
  EXPECT_EQ(6u, VELK_Buffer_GetPos(buf.get()));
}

// With three bytes used, position 3 is just behind the last one and allowed. The refused call for
// 4 leaves the position at 3.
TEST(VelkBuffer, PositionBeyondTheUsedBytesIsRefused) {
  auto buf = newBuffer();
  ASSERT_EQ(0, VELK_Buffer_AppendString(buf.get(), "abc"));
  EXPECT_EQ(0, VELK_Buffer_SetPos(buf.get(), 3));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Buffer_SetPos(buf.get(), 4));
  EXPECT_EQ(3u, VELK_Buffer_GetPos(buf.get()));
}

TEST(VelkBuffer, ResetAndCrop) {
  auto buf = newBuffer();
  ASSERT_EQ(0, VELK_Buffer_AppendString(buf.get(), "0123456789"));
  ASSERT_EQ(0, VELK_Buffer_Crop(buf.get(), 0, 4));
  EXPECT_EQ("0123", contentOf(buf.get()));
  EXPECT_EQ(4u, VELK_Buffer_GetPos(buf.get()));
  // Offset 1 and length 2 of "0123" leave "12".
  ASSERT_EQ(0, VELK_Buffer_Crop(buf.get(), 1, 2));
  EXPECT_EQ("12", contentOf(buf.get()));
  // Offset 1 plus length 2 reaches past the two bytes left, so the call fails and changes nothing.
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Buffer_Crop(buf.get(), 1, 2));
  EXPECT_EQ("12", contentOf(buf.get()));
  VELK_Buffer_Reset(buf.get());
  EXPECT_EQ("", contentOf(buf.get()));
  EXPECT_EQ(0u, VELK_Buffer_GetPos(buf.get()));
}

// The last argument of the constructor decides about ownership. With 0 the caller keeps the
// memory, here an array on the stack; with 1 the buffer frees it, so it has to come from the heap,
// as strdup provides.
TEST(VelkBuffer, InitialContentIsCopiedOrTakenOver) {
  char local[] = "hello";
  velk::BufferPtr copied(VELK_Buffer_new(local, sizeof local, 5, 0));
  EXPECT_EQ("hello", contentOf(copied.get()));
  char *owned = strdup("world");
  velk::BufferPtr taken(VELK_Buffer_new(owned, 6, 5, 1));  // freed by the buffer
  EXPECT_EQ("world", contentOf(taken.get()));
}

TEST(VelkBuffer, NullTextIsRefused) {
  auto buf = newBuffer();
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Buffer_AppendString(buf.get(), nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Buffer_InsertString(buf.get(), nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Buffer_AppendBytes(buf.get(), nullptr, 2));
  // Freeing null must do no harm.
  VELK_Buffer_free(nullptr);
}
