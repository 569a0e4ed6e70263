brindor_records(
  br_graph_subgraph.rec
  br_graph_settings_pen.rec
  br_graph_settings_font.rec
  br_graph_settings.rec
)
# br_graph_datapair.rec, br_graph_tick.rec and br_graph_dataset.rec hold double members;
# they join the list once the generator knows the double member kind.
