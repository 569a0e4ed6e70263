brindor_records(
  br_graphics.rec
  br_graphics_pen.rec
  br_graphics_font.rec
)
