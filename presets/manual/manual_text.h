// The small part of Markdown the operation manual is written in: headings
// (#, ##, ###), paragraphs, "- " list items, images on a line of their own
// (![caption](path)) and **bold** spans.  Everything else is plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TextSpan {
  std::string text;
  bool bold = false;
};

enum class BlockKind { kHeading, kParagraph, kListItem, kImage };

struct TextBlock {
  BlockKind kind = BlockKind::kParagraph;
  int level = 0;                // heading level 1..3
  std::vector<TextSpan> spans;  // heading, paragraph and list item text
  std::string imagePath;        // as written, relative to the manual's folder
  std::string caption;
};

std::vector<TextBlock> parseManualText(std::string_view text);
