brindor_records(
  br_print_box.rec
  br_print_page.rec
  br_print_doc.rec
  br_print_table_descr.rec
)
