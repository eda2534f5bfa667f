/*
 * Lays out an A4 PDF with cairo, block by block. Each heading, paragraph, list item and image
 * advances the cursor y and calls ensure first, which opens a new page with its footer when the
 * block would pass kBottom. Text is split by words, broken into lines by wrap and drawn by flow.
 * Headings below level 1 also add entries to the PDF outline. finish shows the last page and
 * closes the file.
 */
#include "presets/manual/manual_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace {

// A4 in points, with even margins.
constexpr double kPageWidth = 595.276;
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 68;
constexpr double kRight = kPageWidth - 68;
constexpr double kTop = 64;
constexpr double kBottom = kPageHeight - 72;
constexpr double kWidth = kRight - kLeft;

constexpr const char* kFamily = "DejaVu Sans";

constexpr double kBodySize = 10;
constexpr double kBodyLeading = 14.2;
constexpr double kListIndent = 16;

using Rgb = ManualPdf::Rgb;
constexpr Rgb kInk{0.13, 0.14, 0.16};
constexpr Rgb kAccent{0.10, 0.27, 0.42};
constexpr Rgb kRule{0.62, 0.75, 0.84};
constexpr Rgb kQuiet{0.45, 0.47, 0.50};

}  // namespace

ManualPdf::ManualPdf(const std::string& path, const std::string& documentTitle)
    : title(documentTitle) {
  surface = cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "Vantor");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Velora manual renderer");
  cr = cairo_create(surface);
  newPage();
}

ManualPdf::~ManualPdf() {
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

bool ManualPdf::finish() {
  // The last page is shown here because newPage only shows the page it leaves.
  cairo_show_page(cr);
  cairo_destroy(cr);
  cr = nullptr;
  cairo_surface_finish(surface);
  // The status is read after cairo_surface_finish has written the file, so a failed write makes
  // finish return false.
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  surface = nullptr;
  return ok;
}

void ManualPdf::setFont(double size, bool bold, bool italic) {
  cairo_select_font_face(cr, kFamily, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double ManualPdf::measure(const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void ManualPdf::rule(double at, double width, const Rgb& colour) {
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, kLeft, at);
  cairo_line_to(cr, kRight, at);
  cairo_stroke(cr);
}

void ManualPdf::newPage() {
  if (page > 0) cairo_show_page(cr);
  ++page;
  y = kTop;
  // While pageEmpty is true, ensure and spaceBefore do nothing. A block taller than a page is
  // therefore drawn anyway instead of opening empty pages, and leading space never opens a page.
  pageEmpty = true;

  // Footer: a hairline, the title on the left and the page number on the right.
  rule(kBottom + 22, 0.5, kRule);
  setFont(8, false);
  cairo_set_source_rgb(cr, kQuiet.r, kQuiet.g, kQuiet.b);
  cairo_move_to(cr, kLeft, kBottom + 34);
  cairo_show_text(cr, title.c_str());
  const std::string number = std::to_string(page);
  cairo_move_to(cr, kRight - measure(number), kBottom + 34);
  cairo_show_text(cr, number.c_str());
}

void ManualPdf::ensure(double height) {
  if (!pageEmpty && y + height > kBottom) newPage();
}

void ManualPdf::spaceBefore(double points) {
  if (!pageEmpty) y += points;
}

std::vector<ManualPdf::Word> ManualPdf::words(const std::vector<TextSpan>& spans,
                                              const Style& style) {
  // Words break only at spaces, so a bold term and the comma after it stay
  // together.
  std::vector<Word> all;
  bool open = false;  // the last word may still grow
  for (const TextSpan& span : spans) {
    const bool bold = style.bold || span.bold;
    size_t i = 0;
    const std::string& s = span.text;
    while (i < s.size()) {
      if (s[i] == ' ') {
        open = false;
        ++i;
        continue;
      }
      size_t end = s.find(' ', i);
      if (end == std::string::npos) end = s.size();
      // Example: spans "press " (plain), "Save" (bold) and ", then" (plain) give the words
      // "press", "Save," and "then". The second word holds a bold "Save" and a plain "," because
      // no space came between them.
      if (!open) all.emplace_back();
      all.back().parts.push_back({s.substr(i, end - i), bold});
      open = true;
      i = end;
    }
  }
  // Each fragment is measured in its own weight, so a mixed word's width is the sum of its parts.
  for (Word& word : all) {
    for (const Fragment& part : word.parts) {
      setFont(style.size, part.bold);
      word.width += measure(part.text);
    }
  }
  return all;
}

std::vector<std::vector<ManualPdf::Word>> ManualPdf::wrap(const std::vector<Word>& all,
                                                          double width, double spaceWidth) {
  // The result starts with one empty line, so no words still give one line, and flow advances y by
  // one leading.
  std::vector<std::vector<Word>> lines(1);
  double used = 0;
  for (const Word& word : all) {
    const double needed = lines.back().empty() ? word.width : used + spaceWidth + word.width;
    if (needed > width && !lines.back().empty()) {
      lines.emplace_back();
      used = word.width;
    } else {
      used = needed;
    }
    lines.back().push_back(word);
  }
  return lines;
}

void ManualPdf::flow(const std::vector<TextSpan>& spans, const Style& style, double x,
                     double leading, double keepWithNext) {
  const std::vector<Word> all = words(spans, style);
  setFont(style.size, style.bold);
  const double space = measure(" ");
  // The baseline sits 0.78 of the font size below y: 7.8 points for 10-point body text.
  const double ascent = style.size * 0.78;
  const std::vector<std::vector<Word>> lines = wrap(all, kRight - x, space);
  // Asks for room for every line plus keepWithNext below them, so the block moves to a new page
  // together with what follows. Each line still checks its own room after that.
  if (keepWithNext > 0) ensure(static_cast<double>(lines.size()) * leading + keepWithNext);
  for (const std::vector<Word>& line : lines) {
    ensure(leading);
    double cx = x;
    // The colour is set on each line because ensure may have opened a page, and the footer leaves
    // the quiet colour set.
    cairo_set_source_rgb(cr, style.red, style.green, style.blue);
    for (const Word& word : line) {
      cairo_move_to(cr, cx, y + ascent);
      for (const Fragment& part : word.parts) {
        setFont(style.size, part.bold);
        cairo_show_text(cr, part.text.c_str());
      }
      cx += word.width + space;
    }
    y += leading;
    pageEmpty = false;
  }
}

void ManualPdf::heading(int level, const std::vector<TextSpan>& spans) {
  std::string text;
  for (const TextSpan& span : spans) text += span.text;

  if (level <= 1) {
    spaceBefore(24);
    // A level 1 heading wants 80 points free so it does not sit alone at the foot of a page. It
    // adds no outline entry.
    ensure(80);
    flow(spans, {24, true, kAccent.r, kAccent.g, kAccent.b}, kLeft, 30);
    rule(y + 2, 2, kAccent);
    y += 14;
  } else {
    const bool section = level == 2;
    // A section needs 14 × 1.4 + 3 × 14.2 = 62.2 points free.
    const double size = section ? 14 : 11.5;
    spaceBefore(section ? 16 : 10);
    // Keep the heading with at least three lines of what follows.
    ensure(size * 1.4 + 3 * kBodyLeading);
    const double top = y;
    flow(spans, {size, true, kAccent.r, kAccent.g, kAccent.b}, kLeft, size * 1.4);
    if (section) {
      rule(y + 1, 0.75, kRule);
      y += 7;
    } else {
      y += 2;
    }
    char link[64];
    std::snprintf(link, sizeof link, "page=%d pos=[%.1f %.1f]", page, kLeft, top);
    // Subsections hang under the latest section's outline id. A section hangs under the root and
    // becomes the new parent.
    const int parent = section ? CAIRO_PDF_OUTLINE_ROOT : outlineSection;
    const int id = cairo_pdf_surface_add_outline(surface, parent, text.c_str(), link,
                                                 CAIRO_PDF_OUTLINE_FLAG_OPEN);
    if (section) outlineSection = id;
  }
  last = BlockKind::kHeading;
}

void ManualPdf::paragraph(const std::vector<TextSpan>& spans) {
  spaceBefore(last == BlockKind::kHeading ? 0 : 6);
  // A paragraph that introduces a list stays with the list's first lines.
  const bool introduces = !spans.empty() && !spans.back().text.empty() &&
                          spans.back().text.back() == ':';
  flow(spans, {kBodySize, false, kInk.r, kInk.g, kInk.b}, kLeft, kBodyLeading,
       introduces ? 2 * kBodyLeading + 3 : 0);
  last = BlockKind::kParagraph;
}

void ManualPdf::listItem(const std::vector<TextSpan>& spans) {
  // Items sit 3 points apart, 6 points after a paragraph or an image, and flush under a heading.
  spaceBefore(last == BlockKind::kListItem ? 3 : last == BlockKind::kHeading ? 0 : 6);
  ensure(kBodyLeading);
  // The item's first line fits on this page, so its bullet goes here.
  setFont(kBodySize, false);
  cairo_set_source_rgb(cr, kAccent.r, kAccent.g, kAccent.b);
  cairo_move_to(cr, kLeft + 4, y + kBodySize * 0.78);
  cairo_show_text(cr, "\u2022");
  flow(spans, {kBodySize, false, kInk.r, kInk.g, kInk.b}, kLeft + kListIndent, kBodyLeading);
  last = BlockKind::kListItem;
}

bool ManualPdf::image(const std::string& path, const std::string& caption) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // A file cairo cannot read gives an error surface: it is freed and false is returned, with
  // nothing drawn and y unchanged.
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return false;
  }
  const double w = cairo_image_surface_get_width(png);
  const double h = cairo_image_surface_get_height(png);
  // Only images wider than the column shrink. A 918-pixel image scales by 459.276 / 918, about
  // 0.5.
  const double scale = std::min(1.0, kWidth / w);
  const double dw = w * scale;
  const double dh = h * scale;
  const double captionHeight = caption.empty() ? 0 : 18;

  spaceBefore(10);
  ensure(dh + captionHeight);
  const double x = kLeft + (kWidth - dw) / 2;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, kRule.r, kRule.g, kRule.b);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, x, y, dw, dh);
  cairo_stroke(cr);
  y += dh;
  pageEmpty = false;
  cairo_surface_destroy(png);

  if (!caption.empty()) {
    setFont(9, false, true);
    cairo_set_source_rgb(cr, kQuiet.r, kQuiet.g, kQuiet.b);
    // The caption is centred by its measured width, with its baseline 13 points below the image.
    cairo_move_to(cr, kLeft + (kWidth - measure(caption)) / 2, y + 13);
    cairo_show_text(cr, caption.c_str());
    y += captionHeight;
  }
  last = BlockKind::kImage;
  return true;
}
