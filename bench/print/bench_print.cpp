// Prints jobs of 500, 1,000 and 2,000 items (or the counts given) on the A4 letter template
// at 300 units per inch into PDF files, beside its floor: the same item texts (code, name,
// quantity, price) written straight on a cairo PDF surface of A4 with cairo's own text calls,
// one line an item, on as many pages as the print-out took. Each size is taken in pairs in
// turn (print-out, bare cairo, …) until the ratio settles; it prints the medians and the
// ratio's median and range. Then the time of a job of one item whose name is one word of
// 60,000 characters, broken at characters over as many lines and pages as it needs.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_job_fns.h>
#include <print/br_print.h>
#include <print/br_print_page.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <strovia/value.h>
#include <velkano/holders.h>

#include "bench_book_support.h"
#include "bench_pairs.h"

namespace {

be::JobPtr newJob(long items) {
  be::JobPtr job(BE_Job_new());
  BE_Job_SetCode(job.get(), "INV-2024-001");
  BE_Job_SetAddressName(job.get(), "Example Trading Ltd.");
  for (long i = 1; i <= items; i++) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetCode(item, ("A-" + std::to_string(i)).c_str());
    BE_Item_SetName(item, ("Article number " + std::to_string(i)).c_str());
    stv::ValuePtr quantity(STV_Value_fromString(std::to_string(1 + i % 7).c_str()));
    BE_Item_SetValue(item, quantity.get());
    BE_Item_SetUnits(item, 7);
    stv::ValuePtr price(STV_Value_fromString((std::to_string(10 + i % 90) + ".95").c_str()));
    BE_Item_SetSellPriceValue(item, price.get());
    BE_Item_SetCommodityId(item, 1);
    BE_Job_AddItem(job.get(), item);
  }
  return job;
}

// The item texts of the job as one line each: code, name, quantity and price.
std::vector<std::string> itemLines(long items) {
  std::vector<std::string> lines;
  for (long i = 1; i <= items; i++)
    lines.push_back("A-" + std::to_string(i) + "   Article number " + std::to_string(i) + "   " +
                    std::to_string(1 + i % 7) + "   " + std::to_string(10 + i % 90) + ".95 EUR");
  return lines;
}

// The floor: the lines written with cairo's text calls onto an A4 PDF of the given pages.
void printBare(const std::string &pdf, const std::vector<std::string> &lines, int pages) {
  const double width = 595.28, height = 841.89, margin = 56, lineHeight = 12;
  cairo_surface_t *surface = cairo_pdf_surface_create(pdf.c_str(), width, height);
  cairo_t *cr = cairo_create(surface);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  const size_t perPage = (lines.size() + static_cast<size_t>(pages) - 1) / static_cast<size_t>(pages);
  for (size_t i = 0; i < lines.size(); i++) {
    if (i > 0 && i % perPage == 0) cairo_show_page(cr);
    cairo_move_to(cr, margin, margin + lineHeight * static_cast<double>(i % perPage + 1));
    cairo_show_text(cr, lines[i].c_str());
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) bench::check(-1, "bare cairo");
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; i++) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts = {500, 1000, 2000};
  const bench::EngineSession session("print", bench::EngineSession::Folder::UserHome);
  const std::string &folder = session.folder();
  {
    be::CommodityListPtr commodities(BE_Commodity_List_new());
    BE_COMMODITY *euro = BE_Commodity_new();
    BE_Commodity_SetId(euro, 1);
    BE_Commodity_SetCode(euro, "EUR");
    BE_Commodity_List_Add(euro, commodities.get());
    br::PrintTableDescrPtr descr(BR_PrintTableDescr_new());
    BR_PrintTableDescr_SetPrologue(descr.get(), "<h2>Invoice $(job/code)</h2><p>Dear customer,</p>");
    BR_PrintTableDescr_SetColumnList(descr.get(), "code\tname\tvalue\tsellPriceValue");
    BR_PrintTableDescr_SetEpilogue(descr.get(), "<p>Thank you for your order.</p>");
    br::PrintDocPtr letter(BR_Print_GenerateTemplate_A4Letter(300));
    for (long items : counts) {
      be::JobPtr job = newJob(items);
      const std::vector<std::string> lines = itemLines(items);
      const std::string pdf = folder + "/job-" + std::to_string(items) + ".pdf";
      const std::string barePdf = folder + "/bare-" + std::to_string(items) + ".pdf";
      int pages = 0;
      auto printJob = [&] {
        return bench::secondsOf([&] {
          br::PrintPtr print(BR_Print_newForPdf(pdf.c_str(), letter.get()));
          if (!print) bench::check(-1, "new run");
          bench::check(BR_Print_Job(print.get(), descr.get(), commodities.get(), job.get()), "print");
          pages = static_cast<int>(
              BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()))));
        });
      };
      auto printFloor = [&] { return bench::secondsOf([&] { printBare(barePdf, lines, pages > 0 ? pages : 1); }); };
      const bench::Pairs p = bench::measurePairs(printJob, printFloor);
      std::printf("job of %5ld items: %3d pages, %.3f s, %.1f ms/page, %.0f KB; bare cairo %.3f s, %.0f KB; "
                  "print-out / bare cairo: %s\n",
                  items, pages, p.medianWork(), 1000.0 * p.medianWork() / pages,
                  std::filesystem::file_size(pdf) / 1024.0, p.medianFloor(),
                  std::filesystem::file_size(barePdf) / 1024.0, p.ratioText().c_str());
    }
    be::JobPtr job = newJob(1);
    std::string word;
    for (int i = 0; i < 60000; i++) word += static_cast<char>('a' + (i * 7919) % 26);
    BE_Item_SetName(BE_Item_List_First(BE_Job_GetItems(job.get())), word.c_str());
    const std::string pdf = folder + "/long-word.pdf";
    int pages = 0;
    const double seconds = bench::secondsOf([&] {
      br::PrintPtr print(BR_Print_newForPdf(pdf.c_str(), letter.get()));
      if (!print) bench::check(-1, "new run");
      bench::check(BR_Print_Job(print.get(), descr.get(), commodities.get(), job.get()), "print");
      pages =
          static_cast<int>(BR_PrintPage_List_GetCount(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print.get()))));
    });
    std::printf("job of one item named by a 60,000-character word: %3d pages, %.3f s\n", pages, seconds);
  }
  return 0;
}
