// Draws the program's icons as PNG files into the folder given as the only argument.
// Every icon is made of simple shapes, so the set is the project's own and needs no files.
// A name starting with "!" is the "not" form of the icon without it: drawn faded, as pale
// grey in opaque pixels, since the toolkit draws an icon's pixels without their alpha.
#include <cairo.h>

#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Channels run from 0 to 1, as cairo expects them.
struct Rgb {
  double r, g, b;
};

constexpr Rgb kBlue{0.20, 0.42, 0.72};
constexpr Rgb kGreen{0.22, 0.60, 0.25};
constexpr Rgb kRed{0.80, 0.18, 0.16};
constexpr Rgb kOrange{0.93, 0.55, 0.10};
constexpr Rgb kGrey{0.45, 0.45, 0.45};
constexpr Rgb kYellow{0.95, 0.78, 0.20};
constexpr Rgb kPurple{0.50, 0.30, 0.65};

void set(cairo_t *cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedBox(cairo_t *cr, double x, double y, double w, double h, double r) {
  // Only builds the path; the caller fills or strokes it. The new sub-path keeps cairo from
  // drawing a line from an earlier point to the first arc. cairo joins the four corner arcs with
  // straight edges by itself.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A coloured tile with a letter: the general icon of a module or object kind.
void tile(cairo_t *cr, double s, Rgb c, const char *letter) {
  // The box stays one pixel inside the image so that the outline is not cut off. At size 16 it is
  // 14 by 14 with corners of about 2.7.
  roundedBox(cr, 1, 1, s - 2, s - 2, s / 6);
  set(cr, c);
  // Keeps the path, which the outline below strokes again.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, s * 0.62);
  cairo_text_extents_t e;
  cairo_text_extents(cr, letter, &e);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Centres the inked area rather than the text origin, which is why the bearings are subtracted.
  // At size 16, a letter 8 wide with a bearing of 1 starts at 3, so its ink runs from 4 to 12.
  cairo_move_to(cr, (s - e.width) / 2 - e.x_bearing, (s - e.height) / 2 - e.y_bearing);
  cairo_show_text(cr, letter);
}

void arrow(cairo_t *cr, double s, double angle) {
  // The shape is described once, pointing right around the origin, then moved to the centre and
  // turned. With y growing downwards, a positive angle turns clockwise, so M_PI / 2 points down.
  // The restore at the end keeps the turn away from later drawing.
  cairo_save(cr);
  cairo_translate(cr, s / 2, s / 2);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, s * 0.38, 0);
  cairo_line_to(cr, -s * 0.05, -s * 0.36);
  cairo_line_to(cr, -s * 0.05, -s * 0.14);
  cairo_line_to(cr, -s * 0.38, -s * 0.14);
  cairo_line_to(cr, -s * 0.38, s * 0.14);
  cairo_line_to(cr, -s * 0.05, s * 0.14);
  cairo_line_to(cr, -s * 0.05, s * 0.36);
  cairo_close_path(cr);
  set(cr, kBlue);
  cairo_fill(cr);
  cairo_restore(cr);
}

void folder(cairo_t *cr, double s, bool open) {
  set(cr, kYellow);
  // The outline has its tab at the top left: the edge runs at y = 3 and drops to 5 after 0.4 of
  // the width.
  cairo_move_to(cr, 1, 3);
  cairo_line_to(cr, s * 0.4, 3);
  cairo_line_to(cr, s * 0.5, 5);
  cairo_line_to(cr, s - 1, 5);
  cairo_line_to(cr, s - 1, s - 2);
  cairo_line_to(cr, 1, s - 2);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.5, 0.35, 0, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The open form lays a lighter, slanted front over the finished folder, so it must be drawn
  // second.
  if (open) {
    cairo_move_to(cr, 3, 8);
    cairo_line_to(cr, s, 8);
    cairo_line_to(cr, s - 3, s - 2);
    cairo_line_to(cr, 1, s - 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.88, 0.45);
    cairo_fill(cr);
  }
}

void check(cairo_t *cr, double s, Rgb c) {
  set(cr, c);
  cairo_set_line_width(cr, s / 7);
  // An open line of three points that is stroked, not filled; closing it would turn the tick into
  // a triangle.
  cairo_move_to(cr, s * 0.18, s * 0.55);
  cairo_line_to(cr, s * 0.42, s * 0.80);
  cairo_line_to(cr, s * 0.84, s * 0.22);
  cairo_stroke(cr);
}

void cross(cairo_t *cr, double s, Rgb c, double inset) {
  set(cr, c);
  // inset is the distance of the line ends from the image's edges, so a larger one gives a smaller
  // cross: at size 16, 0.28 of the size is about 4.5 pixels and 0.2 is 3.2.
  cairo_set_line_width(cr, s / 8);
  cairo_move_to(cr, inset, inset);
  cairo_line_to(cr, s - inset, s - inset);
  cairo_move_to(cr, s - inset, inset);
  cairo_line_to(cr, inset, s - inset);
  cairo_stroke(cr);
}

void plusMinus(cairo_t *cr, double s, bool plus) {
  roundedBox(cr, 1, 1, s - 2, s - 2, 3);
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
  cairo_fill_preserve(cr);
  set(cr, kGrey);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  set(cr, plus ? kGreen : kRed);
  cairo_set_line_width(cr, s / 7);
  // The horizontal bar is common to both signs; plus adds the vertical one to the same path, and a
  // single stroke draws them together.
  cairo_move_to(cr, s * 0.25, s / 2);
  cairo_line_to(cr, s * 0.75, s / 2);
  if (plus) {
    cairo_move_to(cr, s / 2, s * 0.25);
    cairo_line_to(cr, s / 2, s * 0.75);
  }
  cairo_stroke(cr);
}

// A pie showing a full or a part state (booked, paid, billed, delivered).
void pie(cairo_t *cr, double s, Rgb c, bool full) {
  // A white disc with a coloured rim forms the background, so the unfilled part of the pie shows
  // as white.
  cairo_arc(cr, s / 2, s / 2, s / 2 - 1.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  set(cr, c);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, s / 2, s / 2);
  // The wedge starts at the top and runs clockwise: to M_PI / 2, the bottom, for a part state,
  // which fills the right half, or all the way round for a full one. Its radius is one less than
  // the rim's, 5.5 against 6.5 at size 16, which leaves a thin white ring.
  cairo_arc(cr, s / 2, s / 2, s / 2 - 2.5, -M_PI / 2, full ? 3 * M_PI / 2 : M_PI / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void document(cairo_t *cr, double s, Rgb c, const char *letter) {
  // A sheet whose top right corner is cut off: the edge turns down at 0.65 of the width and meets
  // the right side at 0.22 of the height.
  cairo_move_to(cr, s * 0.2, 1);
  cairo_line_to(cr, s * 0.65, 1);
  cairo_line_to(cr, s * 0.85, s * 0.22);
  cairo_line_to(cr, s * 0.85, s - 1);
  cairo_line_to(cr, s * 0.2, s - 1);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  set(cr, kGrey);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (letter) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, s * 0.42);
    cairo_text_extents_t e;
    cairo_text_extents(cr, letter, &e);
    set(cr, c);
    // Centres the ink of the letter at 0.52 and 0.62 of the size, the middle of the sheet and a
    // little below the cut corner.
    cairo_move_to(cr, s * 0.52 - e.width / 2 - e.x_bearing, s * 0.62 - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, letter);
  } else {
    set(cr, c);
    // Without a letter, four lines stand for text. At size 24 they lie at about 8.4, 11.8, 15.1
    // and 18.5.
    for (int i = 0; i < 4; i++) {
      double y = s * (0.35 + 0.14 * i);
      cairo_move_to(cr, s * 0.3, y);
      cairo_line_to(cr, s * 0.75, y);
    }
    cairo_stroke(cr);
  }
}

void van(cairo_t *cr, double s) {
  set(cr, kBlue);
  cairo_rectangle(cr, 1, s * 0.3, s * 0.6, s * 0.4);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.62, s * 0.4);
  cairo_line_to(cr, s * 0.85, s * 0.4);
  cairo_line_to(cr, s - 1, s * 0.55);
  cairo_line_to(cr, s - 1, s * 0.7);
  cairo_line_to(cr, s * 0.62, s * 0.7);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  // The wheels come last, so they cover the lower edges of the body and the cab.
  cairo_arc(cr, s * 0.25, s * 0.75, s * 0.1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, s * 0.78, s * 0.75, s * 0.1, 0, 2 * M_PI);
  cairo_fill(cr);
}

// The entry of icons named name, NULL when none is.
template <class Icon, size_t N>
const Icon *named(const Icon (&icons)[N], const std::string &name) {
  // The array's length is deduced, so a table can grow without a count to maintain. Any entry type
  // with a name member will do.
  for (const Icon &i : icons)
    if (name == i.name) return &i;
  return nullptr;
}

// Draws the icon of name (without a leading "!") → false when the name is unknown.
bool draw(cairo_t *cr, const std::string &name, double s) {
  struct TileIcon {
    const char *name;
    Rgb color;
    const char *letter;
  };
  static const TileIcon tiles[] = {
      {"bankaccount", kBlue, "B"}, {"account", kGreen, "A"},   {"partners", kOrange, "P"},
      {"transfers", kPurple, "T"}, {"outbox", kRed, "O"},      {"business", kBlue, "J"},
      {"vehicles", kGrey, "V"},    {"counters", kGreen, "C"},  {"shares", kPurple, "S"},
      {"reports", kOrange, "R"},   {"multisplit", kBlue, "S"}, {"multicurrency", kGreen, "$"},
      {"new", kOrange, "N"},       {"retrieve", kBlue, "G"},   {"urgent", kRed, "!"},
      {"reminded", kOrange, "M"},  {"mailappt", kBlue, "@"},
  };
  // The states of a job: a full or partial pie in the colour of the state.
  struct PieIcon {
    const char *name;
    Rgb color;
    bool full;
  };
  static const PieIcon pies[] = {
      {"booked_full", kGreen, true},     {"booked_partial", kGreen, false},  {"paid_full", kBlue, true},
      {"paid_partial", kBlue, false},    {"billed_full", kOrange, true},     {"billed_partial", kOrange, false},
      {"delivered_full", kPurple, true}, {"delivered_part", kPurple, false},
  };
  // Documents: a page in a colour, with a letter or without.
  struct DocumentIcon {
    const char *name;
    Rgb color;
    const char *letter;
  };
  // cairo takes text as UTF-8 and "€" is several bytes long, so letters are strings rather than
  // single characters, and this source has to stay in that encoding.
  static const DocumentIcon documents[] = {
      {"fileprint", kGrey, nullptr},
      {"pdf", kRed, "P"},
      {"doc24x24", kBlue, nullptr},
      {"bill24x24", kOrange, "€"},
      {"payment24x24", kGreen, "$"},
      // The program's own icon, for desktop menus.
      {"brindor48x48", kBlue, "B"},
  };
  // The tables are searched first, then the names with shapes of their own. "empty16x16" draws
  // nothing and still counts as known, which leaves a wholly transparent image.
  if (const TileIcon *t = named(tiles, name))
    tile(cr, s, t->color, t->letter);
  else if (const PieIcon *p = named(pies, name))
    pie(cr, s, p->color, p->full);
  else if (const DocumentIcon *d = named(documents, name))
    document(cr, s, d->color, d->letter);
  else if (name == "closetab")
    cross(cr, s, kGrey, s * 0.28);
  else if (name == "minifolder")
    folder(cr, s, false);
  else if (name == "minifolderopen")
    folder(cr, s, true);
  else if (name == "arrow-right")
    arrow(cr, s, 0);
  else if (name == "arrow-down")
    arrow(cr, s, M_PI / 2);
  else if (name == "arrow-left")
    arrow(cr, s, M_PI);
  else if (name == "arrow-up")
    arrow(cr, s, -M_PI / 2);
  else if (name == "plus")
    plusMinus(cr, s, true);
  else if (name == "minus")
    plusMinus(cr, s, false);
  else if (name == "accept")
    check(cr, s, kGreen);
  else if (name == "reject")
    cross(cr, s, kRed, s * 0.2);
  else if (name == "van24x24")
    van(cr, s);
  else if (name != "empty16x16")
    return false;
  return true;
}

// One PNG is written for each entry. A name added here must also be known to draw(), without its
// "!", or main() stops with an error at that icon.
const char *const kNames[] = {
    "closetab",      "bankaccount",    "account",      "partners",       "transfers",      "outbox",
    "business",      "vehicles",       "counters",     "shares",         "reports",        "minifolderopen",
    "minifolder",    "arrow-left",     "arrow-right",  "arrow-up",       "arrow-down",     "minus",
    "plus",          "booked_full",    "!booked_full", "booked_partial", "multisplit",     "!multisplit",
    "multicurrency", "!multicurrency", "new",          "!new",           "accept",         "reject",
    "paid_full",     "paid_partial",   "billed_full",  "billed_partial", "delivered_full", "delivered_part",
    "empty16x16",    "retrieve",       "urgent",       "reminded",       "fileprint",      "pdf",
    "mailappt",      "doc24x24",       "van24x24",     "bill24x24",      "payment24x24",   "brindor48x48"};

// The size an icon is drawn at: the one its name ends with ("bill24x24"), else 16.
int sizeOf(const std::string &name) {
  // Takes the digits before the last "x" and compares them with everything after it. In
  // "bill24x24" both are "24", so the size is 24. "outbox" also ends in an "x" but has no digits
  // before it and gets 16.
  const std::size_t x = name.rfind('x');
  if (x == std::string::npos) return 16;
  std::size_t digits = x;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') digits--;
  const std::string width = name.substr(digits, x - digits);
  // Only square sizes count: a name ending in "24x32" would give 16. After this test width holds
  // nothing but digits, as stoi() needs.
  if (width.empty() || width != name.substr(x + 1)) return 16;
  return std::stoi(width);
}

// Turns the drawn icon into its faded form: every pixel that is not wholly transparent
// becomes an opaque pale grey of its own lightness, so that the "not" form looks apart from
// the icon on any background.
void fade(cairo_surface_t *surface) {
  // cairo requires a flush before the pixels are touched directly, and the mark_dirty call at the
  // end before it uses them again.
  cairo_surface_flush(surface);
  unsigned char *data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; y++) {
    // The stride is in bytes and may be more than four times the width, so each row is located
    // from it and not from the row before.
    auto *row = reinterpret_cast<uint32_t *>(data + y * stride);
    for (int x = 0; x < width; x++) {
      const uint32_t p = row[x];
      // In ARGB32 a pixel is one 32-bit number in the machine's own byte order with alpha in the
      // top byte, so these shifts work on any machine.
      const unsigned alpha = p >> 24;
      // Leaves the surroundings of the icon transparent, and also avoids dividing by zero below.
      if (alpha == 0) continue;
      // Premultiplied: the colour is divided by alpha before its lightness is taken.
      const double r = ((p >> 16) & 0xff) / double(alpha), g = ((p >> 8) & 0xff) / double(alpha),
                   b = (p & 0xff) / double(alpha);
      // The weights add up to 1, so the lightness runs from 0 to 1 and the grey from 180 for black
      // to 240 for white. A half transparent pixel with alpha 128 and channels of 64 has a
      // lightness of 0.5 and becomes 210.
      const double lightness = 0.30 * r + 0.59 * g + 0.11 * b;
      const auto grey = static_cast<uint32_t>(std::lround(180 + 60 * lightness));
      // With full alpha the premultiplied value equals the plain one, so the grey can be stored as
      // it is.
      row[x] = 0xff000000u | (grey << 16) | (grey << 8) | grey;
    }
  }
  cairo_surface_mark_dirty(surface);
}

bool makeFolders(const std::string &path) {
  std::string part;
  // Runs one step past the end so that the last folder is made as well: "out/icons" makes "out",
  // then "out/icons".
  for (std::size_t i = 0; i <= path.size(); i++) {
    if (i == path.size() || path[i] == '/') {
      // An absolute path has an empty part before its first slash, which is skipped. EEXIST is
      // accepted, so a second run works; a plain file of that name passes too and shows up only
      // when an icon is written.
      if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) part.push_back(path[i]);
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    // 2 reports wrong usage, 1 a failure while making the folder or an icon.
    return 2;
  }
  std::string folder = argv[1];
  if (!makeFolders(folder)) {
    // errno still holds the reason left by the failed mkdir().
    std::perror(folder.c_str());
    return 1;
  }
  for (const char *n : kNames) {
    std::string name = n;
    bool faded = name[0] == '!';
    // The "!" is dropped for the size and the drawing but kept in the file name: "!new" is drawn
    // as "new" at size 16 and saved as "!new.png".
    std::string base = faded ? name.substr(1) : name;
    const int size = sizeOf(base);
    // A new image surface starts out wholly transparent, which fade() and "empty16x16" rely on.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t *cr = cairo_create(surface);
    bool ok = draw(cr, base, size);
    cairo_destroy(cr);
    // Done after drawing is complete, since it rewrites the finished pixels.
    if (faded) fade(surface);
    std::string path = folder + "/" + name + ".png";
    // An unknown name is not written at all. The first failure ends the run, and icons written
    // before it stay in the folder.
    if (!ok || cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot make icon %s\n", path.c_str());
      cairo_surface_destroy(surface);
      return 1;
    }
    cairo_surface_destroy(surface);
  }
  return 0;
}
