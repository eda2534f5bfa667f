// Lays out the manual's blocks on A4 pages of a PDF through cairo's PDF
// surface and its toy text interface: word-wrapped paragraphs and list
// items, headings kept with what follows them, images scaled to the text
// width, a footer with the page number and an outline of the headings.
#pragma once

#include <string>
#include <vector>

#include "presets/manual/manual_text.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class ManualPdf {
 public:
  struct Rgb {
    double r, g, b;
  };

  ManualPdf(const std::string& path, const std::string& title);
  ~ManualPdf();
  ManualPdf(const ManualPdf&) = delete;
  ManualPdf& operator=(const ManualPdf&) = delete;

  void heading(int level, const std::vector<TextSpan>& spans);
  void paragraph(const std::vector<TextSpan>& spans);
  void listItem(const std::vector<TextSpan>& spans);
  // false when the file is not a readable PNG; nothing is placed then.
  bool image(const std::string& path, const std::string& caption);

  // Ends the last page and writes the file; false when cairo failed.
  bool finish();

 private:
  struct Fragment {
    std::string text;
    bool bold;
  };
  struct Word {
    std::vector<Fragment> parts;
    double width = 0;
  };
  struct Style {
    double size;
    bool bold;
    double red, green, blue;
  };

  void setFont(double size, bool bold, bool italic = false);
  double measure(const std::string& text);
  std::vector<Word> words(const std::vector<TextSpan>& spans, const Style& style);
  // Lines of words that fit the width.
  std::vector<std::vector<Word>> wrap(const std::vector<Word>& all, double width,
                                      double spaceWidth);
  // Draws wrapped text from x to the right margin, one line per leading.
  // keepWithNext: room wanted below the text on the same page.
  void flow(const std::vector<TextSpan>& spans, const Style& style, double x, double leading,
            double keepWithNext = 0);
  // Starts a new page unless the height fits below the cursor.
  void ensure(double height);
  void newPage();
  // A horizontal line across the text width.
  void rule(double at, double width, const Rgb& colour);
  void spaceBefore(double points);

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::string title;
  int page = 0;
  double y = 0;             // top of the next line
  bool pageEmpty = true;    // nothing placed on the page yet
  BlockKind last = BlockKind::kHeading;
  int outlineSection = 0;   // outline entry of the last level-2 heading
};
