// FXXTable's cell descriptors and selection ranges.
#include <widgora/table.h>

#include <widgora/iconcell.h>

#include <algorithm>

FXXTable::ColumnInfo::ColumnInfo(FXXTable *t, int r, int c, FXColor background)
    : table(t), row(r), col(c), backColor(background) {}

FXXTable::ColumnInfo::~ColumnInfo() = default;

void FXXTable::ColumnInfo::draw(FXDC &, FXint, FXint, FXint, FXint, FXColor) const {}

// The markup is parsed once here and reused by getLines, getWidth and draw. Without a table,
// kMarkupMaxLines stands in for the table's option.
FXXTable::ColumnInfoText::ColumnInfoText(FXXTable *t, int r, int c, const FXString &s, FXColor background)
    : ColumnInfo(t, r, c, background),
      text(s),
      markup(widgora::parseMarkup(std::string_view(s.text(), s.length()),
                                  t ? t->getIntOption() : widgora::kMarkupMaxLines)) {}

FXXTable::ColumnInfoText::ColumnInfoText(FXXTable *t, int r, int c, const FXString &s, int background)
    : ColumnInfoText(t, r, c, s, static_cast<FXColor>(background)) {}

int FXXTable::ColumnInfoText::getLines() const { return static_cast<int>(markup.lines.size()); }

FXint FXXTable::ColumnInfoText::getWidth() const {
  return table && !text.empty() ? widgora::measureMarkup(markup, table->getMarkupFonts()).w : 0;
}

void FXXTable::ColumnInfoText::draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, FXColor textColor) const {
  if (table) widgora::drawMarkup(dc, markup, table->getMarkupFonts(), x, y, w, h, textColor);
}

FXXTable::ColumnInfoIcons::ColumnInfoIcons(FXXTable *t, int r, int c, FXColor background)
    : ColumnInfo(t, r, c, background) {}

void FXXTable::ColumnInfoIcons::addIcon(FXIcon *icon) {
  if (icon) icons.push_back(icon);
}

// The 2 pixel gap follows the last icon too: two 16 pixel icons give 36. draw and iconAt must keep
// the same step.
FXint FXXTable::ColumnInfoIcons::getWidth() const {
  FXint w = 0;
  for (FXIcon *icon : icons) w += icon->getWidth() + 2;
  return w;
}

void FXXTable::ColumnInfoIcons::draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, FXColor) const {
  FXint xx = x;
  for (FXIcon *icon : icons) {
    if (!widgora::drawIconWithin(dc, icon, xx, y, h, x + w)) break;
    xx += icon->getWidth() + 2;
  }
}

// x counts from the cell's left edge, and a gap belongs to the icon before it. With two 16 pixel
// icons, 17 gives 0, 18 gives 1 and 36 gives -1.
int FXXTable::ColumnInfoIcons::iconAt(FXint x) const {
  FXint left = 0;
  for (size_t i = 0; i < icons.size(); i++) {
    const FXint right = left + icons[i]->getWidth() + 2;
    if (x >= left && x < right) return static_cast<int>(i);
    left = right;
  }
  return -1;
}

// Relies on ranges being sorted and disjoint. With 2-4 and 8-9, row 6 finds 8-9 as the first range
// starting after it, steps back to 2-4 and fails against its end.
bool FXXTable::Selection::isRowSelected(int row) const {
  auto it =
      std::upper_bound(ranges.begin(), ranges.end(), row, [](int r, const Range &range) { return r < range.first; });
  if (it == ranges.begin()) return false;
  --it;
  return row <= it->last;
}

void FXXTable::Selection::addRows(int first, int last) {
  if (first > last) std::swap(first, last);
  std::vector<Range> out;
  Range add;
  add.first = first;
  add.last = last;
  for (const Range &r : ranges) {
    // Touching ranges merge as well as overlapping ones: 2-4 plus 5-7 becomes 2-7. Ranges kept so
    // far cannot touch the growing one, because the stored ranges are in order with gaps between
    // them.
    if (r.last + 1 < add.first || r.first > add.last + 1)
      out.push_back(r);
    else {
      add.first = std::min(add.first, r.first);
      add.last = std::max(add.last, r.last);
    }
  }
  out.push_back(add);
  std::sort(out.begin(), out.end(), [](const Range &a, const Range &b) { return a.first < b.first; });
  ranges = std::move(out);
  link();
}

// A cut inside a range splits it: 2-9 without 4-5 leaves 2-3 and 6-9. The pieces come out in row
// order, so no sort is needed.
void FXXTable::Selection::removeRows(int first, int last) {
  if (first > last) std::swap(first, last);
  std::vector<Range> out;
  for (const Range &r : ranges) {
    if (r.last < first || r.first > last) {
      out.push_back(r);
      continue;
    }
    if (r.first < first) {
      Range left = r;
      left.last = first - 1;
      out.push_back(left);
    }
    if (r.last > last) {
      Range right = r;
      right.first = last + 1;
      out.push_back(right);
    }
  }
  ranges = std::move(out);
  link();
}

void FXXTable::Selection::clip(int numRows) {
  if (numRows <= 0) {
    ranges.clear();
    return;
  }
  // The max keeps the bounds in order. With 10 rows and a selection ending at row 4,
  // removeRows(10, 4) would swap its bounds and deselect row 4.
  removeRows(numRows, std::max(numRows, ranges.empty() ? numRows : ranges.back().last));
}

// The next pointers point into the vector's own storage, so they must be rebuilt after every
// change to ranges.
void FXXTable::Selection::link() {
  for (std::size_t i = 0; i < ranges.size(); i++) ranges[i].next = i + 1 < ranges.size() ? &ranges[i + 1] : nullptr;
}
