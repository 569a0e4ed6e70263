// The drawing object: slot dispatch, slot replacement, back-end data, the pen and font records
// and the enumerations of pens, fonts and text.
#include <gtest/gtest.h>

#include <string>

#include <graphics/br_graphics.h>
#include <graphics/br_graphics_font.h>
#include <graphics/br_graphics_pen.h>
#include <velkano/error.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

// A slot is a plain function pointer and carries no state of its own, so the count lives in a
// global. A test that reads it sets it to 0 first.
int drawLineCalls = 0;
// Returns a value built from two of its arguments, so a test can tell from the result alone that
// they arrived: pen 3 and x1 4 give 7.
int countingDrawLine(BR_GRAPHICS *, int penId, int x1, int, int, int) {
  drawLineCalls++;
  return penId + x1;
}
// Returns a result other than 0, because an object without a finish function already answers 0.
int finishSeven(BR_GRAPHICS *) { return 7; }

// Sum of the values handed to the release function. With data holding 5, a sum of 5 means exactly
// one release, while a second one would give 10.
int released = 0;
void releaseCounter(void *, void *data) { released += *static_cast<int *>(data); }

}  // namespace

// A new object has no functions in its slots. Each drawing, pen, font and measuring call must then
// answer with an error code instead of calling through a null pointer.
TEST(Graphics, UnsetSlotsAreNotAvailableAndFinishSucceeds) {
  br::GraphicsPtr g(BR_Graphics_new());
  EXPECT_EQ(BR_Graphics_GetId(g.get()), 0u);
  EXPECT_EQ(BR_Graphics_GetTypeName(g.get()), nullptr);
  EXPECT_EQ(BR_Graphics_PenCreate(g.get(), 0, 1, 0), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_PenRelease(g.get(), 1), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_DrawLine(g.get(), 1, 0, 0, 1, 1), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_DrawRect(g.get(), 1, 0, 0, 1, 1), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_DrawFilledRect(g.get(), 1, 0, 0, 1, 1), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_FontCreate(g.get(), "", 12, 0, 0), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_FontRelease(g.get(), 1), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_DrawText(g.get(), 1, 1, 1, 0, 0, "x"), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_GetTextWidth(g.get(), 1, "x"), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(BR_Graphics_GetTextHeight(g.get(), 1, "x"), VELK_ERROR_NOT_AVAILABLE);
  // Finish is the exception: with no function set it has nothing to complete and reports success.
  EXPECT_EQ(BR_Graphics_Finish(g.get()), 0);
}

// Follows one slot through its life: empty, filled, called, read back and emptied again. The
// setters return what was there before, which lets a caller put a function back or chain to it.
TEST(Graphics, SlotsDispatchAndSettersReturnThePreviousFunction) {
  br::GraphicsPtr g(BR_Graphics_new());
  drawLineCalls = 0;
  EXPECT_EQ(BR_Graphics_SetDrawLineFn(g.get(), countingDrawLine), nullptr);
  EXPECT_EQ(BR_Graphics_SetFinishFn(g.get(), finishSeven), nullptr);
  EXPECT_EQ(BR_Graphics_DrawLine(g.get(), 3, 4, 0, 0, 0), 7);
  EXPECT_EQ(BR_Graphics_Finish(g.get()), 7);
  EXPECT_EQ(drawLineCalls, 1);
  EXPECT_EQ(BR_Graphics_GetDrawLineFn(g.get()), countingDrawLine);

  // Setting null empties the slot and hands back the old function. The next call answers as on a
  // new object, and the count stays at 1 because the old function is no longer reached.
  EXPECT_EQ(BR_Graphics_SetDrawLineFn(g.get(), nullptr), countingDrawLine);
  EXPECT_EQ(BR_Graphics_DrawLine(g.get(), 3, 4, 0, 0, 0), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_EQ(drawLineCalls, 1);
}

TEST(Graphics, TypeNameIsCopiedAndCleared) {
  br::GraphicsPtr g(BR_Graphics_new());
  std::string name = "png";
  BR_Graphics_SetTypeName(g.get(), name.c_str());
  // Overwrites the caller's text with one of the same length. Had the object kept the pointer
  // instead of a copy, the name could now read "xxx".
  name = "xxx";
  EXPECT_STREQ(BR_Graphics_GetTypeName(g.get()), "png");
  BR_Graphics_SetTypeName(g.get(), nullptr);
  EXPECT_EQ(BR_Graphics_GetTypeName(g.get()), nullptr);
}

// The data belongs to the graphics object until its last reference goes, and only then is the
// release function called. Here it points to a local variable, so the release function reads it
// but must not delete it.
TEST(Graphics, BackendDataIsFoundByKeyAndReleasedWithTheLastReference) {
  uint32_t key = VELK_Inherit_MakeId("TEST_GRAPHICS_BACKEND");
  int data = 5;
  released = 0;
  // A raw pointer instead of a holder, since the test drops both references by hand and a holder
  // would free the object once more.
  BR_GRAPHICS *g = BR_Graphics_new();
  BR_Graphics_AttachBackendData(g, "TEST_GRAPHICS_BACKEND", key, &data, releaseCounter);
  EXPECT_EQ(BR_Graphics_FindBackendData(g, key), &data);
  // A key under which nothing was attached gives null, not the data of another key.
  EXPECT_EQ(BR_Graphics_FindBackendData(g, VELK_Inherit_MakeId("TEST_GRAPHICS_OTHER")), nullptr);

  // Now there are two references. The first free takes one away and must leave the object and its
  // data usable, the second destroys both.
  BR_Graphics_Attach(g);
  BR_Graphics_free(g);
  EXPECT_EQ(released, 0);
  EXPECT_EQ(BR_Graphics_FindBackendData(g, key), &data);
  BR_Graphics_free(g);
  // The object is gone here, so only the counter may still be read.
  EXPECT_EQ(released, 5);
}

TEST(Graphics, PenAndFontRecordsStartWithTheirDefaults) {
  br::GraphicsPenPtr pen(BR_Graphics_Pen_new());
  EXPECT_EQ(BR_Graphics_Pen_GetLineWidth(pen.get()), 1);
  EXPECT_EQ(BR_Graphics_Pen_GetDashType(pen.get()), 0);
  EXPECT_EQ(BR_Graphics_Pen_GetFrontColour(pen.get()), 0u);

  br::GraphicsFontPtr font(BR_Graphics_Font_new());
  EXPECT_EQ(BR_Graphics_Font_GetFontSize(font.get()), 12);
  EXPECT_EQ(BR_Graphics_Font_GetFontSlant(font.get()), 0);
  EXPECT_EQ(BR_Graphics_Font_GetFontWeight(font.get()), 0);
  EXPECT_EQ(BR_Graphics_Font_GetFontName(font.get()), nullptr);

  // The second name replaces the first, and the duplicate must carry the current one. The copy has
  // its own holder because it is freed separately from the font it came from.
  BR_Graphics_Font_SetFontName(font.get(), "Sans");
  BR_Graphics_Font_SetFontName(font.get(), "Serif");
  BR_Graphics_Font_SetId(font.get(), 4);
  br::GraphicsFontPtr copy(BR_Graphics_Font_dup(font.get()));
  EXPECT_STREQ(BR_Graphics_Font_GetFontName(copy.get()), "Serif");
  EXPECT_EQ(BR_Graphics_Font_GetId(copy.get()), 4u);
}

// Ids in a list need not be unique, and a lookup settles for the first match.
TEST(Graphics, ListGetByIdFindsTheFirstFromTheFront) {
  br::GraphicsPenListPtr list(BR_Graphics_Pen_List_new());
  for (uint32_t width : {10, 20, 30}) {
    BR_GRAPHICS_PEN *pen = BR_Graphics_Pen_new();
    // Widths 10, 20 and 30 get the ids 1, 2 and 1. The width then tells which pen was found: 10
    // for id 1 means the front one won over the later pen of width 30.
    BR_Graphics_Pen_SetId(pen, width == 30 ? 1 : width / 10);
    BR_Graphics_Pen_SetLineWidth(pen, static_cast<int>(width));
    BR_Graphics_Pen_List_Add(pen, list.get());
  }
  // Stops the test on null, because the next lines hand the result straight to a getter.
  ASSERT_NE(BR_Graphics_Pen_List_GetById(list.get(), 1), nullptr);
  EXPECT_EQ(BR_Graphics_Pen_GetLineWidth(BR_Graphics_Pen_List_GetById(list.get(), 1)), 10);
  EXPECT_EQ(BR_Graphics_Pen_GetLineWidth(BR_Graphics_Pen_List_GetById(list.get(), 2)), 20);
  EXPECT_EQ(BR_Graphics_Pen_List_GetById(list.get(), 9), nullptr);
}

// The conversion functions share one signature, so a single table can drive all of them.
TEST(Graphics, EnumerationsConvertIgnoringCase) {
  struct Case {
    int (*fromString)(const char *);
    const char *text;
    int value;
  };
  // Unknown, empty and null texts all give -1, which is no valid value. For dashes the value is
  // the digit in the name, so "FORMAT5" gives 5.
  const Case cases[] = {
      {BR_Graphics_Dash_fromString, "FORMAT5", 5},     {BR_Graphics_Dash_fromString, "Format3", 3},
      {BR_Graphics_Dash_fromString, "format9", -1},    {BR_Graphics_Dash_fromString, "", -1},
      {BR_Graphics_Dash_fromString, nullptr, -1},      {BR_Graphics_Direction_fromString, "Horizontal", 1},
      {BR_Graphics_Slant_fromString, "italic", 1},     {BR_Graphics_Weight_fromString, "BOLD", 1},
      {BR_Graphics_Weight_fromString, "heavy", -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.fromString(c.text), c.value) << (c.text ? c.text : "(null)");
  // Values beyond the last name give "unknown" instead of null, so the result can be printed
  // directly. For dashes 8 still has a name and 9 has none.
  EXPECT_STREQ(BR_Graphics_Dash_toString(9), "unknown");
  EXPECT_STREQ(BR_Graphics_Dash_toString(8), "format8");
  EXPECT_STREQ(BR_Graphics_Slant_toString(2), "unknown");
  EXPECT_STREQ(BR_Graphics_Direction_toString(0), "vertical");
  EXPECT_STREQ(BR_Graphics_Weight_toString(0), "none");
}
