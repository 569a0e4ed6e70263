brindor_records(
  br_report2_settings_graph.rec
  br_report2_settings.rec
)
# br_report2_datapair.rec, br_report2_dayinfo.rec, br_report2_monthinfo.rec,
# br_report2_yearinfo.rec and br_report2_category.rec hold double members; they join the
# list once the generator knows the double member kind.
