// Renders the operation manual into a PDF at build time.
//   velora_manual_render <manual.md> <output.pdf>
// Images are looked up beside the manual; one that cannot be read is left
// out with a note, so the manual builds before its pictures exist.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "presets/manual/manual_pdf.h"
#include "presets/manual/manual_text.h"

// Fontconfig keeps its caches for the life of the process; in sanitizer
// builds they are not leaks of ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <manual.md> <output.pdf>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", source.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<TextBlock> blocks = parseManualText(text.str());

  std::string title = "Velora Operation Manual";
  for (const TextBlock& block : blocks) {
    if (block.kind != BlockKind::kHeading || block.level != 1) continue;
    title.clear();
    for (const TextSpan& span : block.spans) title += span.text;
    break;
  }

  // Written beside the target and renamed, so a failed run leaves no
  // half-written manual behind.
  std::filesystem::path partial = output;
  partial += ".part";
  bool ok;
  {
    ManualPdf pdf(partial.string(), title);
    for (const TextBlock& block : blocks) {
      switch (block.kind) {
        case BlockKind::kHeading:
          pdf.heading(block.level, block.spans);
          break;
        case BlockKind::kParagraph:
          pdf.paragraph(block.spans);
          break;
        case BlockKind::kListItem:
          pdf.listItem(block.spans);
          break;
        case BlockKind::kImage: {
          const std::filesystem::path image = source.parent_path() / block.imagePath;
          if (!pdf.image(image.string(), block.caption))
            std::fprintf(stderr, "note: %s is not there yet; the manual leaves it out\n",
                         image.c_str());
          break;
        }
      }
    }
    ok = pdf.finish();
  }
  std::error_code error;
  if (ok) std::filesystem::rename(partial, output, error);
  if (!ok || error) {
    std::filesystem::remove(partial, error);
    std::fprintf(stderr, "cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
