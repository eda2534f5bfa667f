/*
 * Turns the manual's Markdown subset into a list of TextBlocks, reading one line at a time. Each
 * line is trimmed; a blank line, heading, image or "- " line closes the pending paragraph or list
 * item through flush, and any other line is joined to it with a single space. Bold spans are split
 * only when a block is flushed, so a "**" pair may open on one source line and close on a later
 * one.
 */
#include "presets/manual/manual_text.h"

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "**" switches bold on and off; an unmatched "**" stays bold to the end.
std::vector<TextSpan> splitSpans(std::string_view text) {
  std::vector<TextSpan> spans;
  bool bold = false;
  while (!text.empty()) {
    // When no mark is left, find gives npos and substr takes the rest. Example: "a **b** c" gives
    // "a " plain, "b" bold and " c" plain; "****" gives no empty span.
    size_t mark = text.find("**");
    std::string_view part = text.substr(0, mark);
    if (!part.empty()) spans.push_back({std::string(part), bold});
    if (mark == std::string_view::npos) break;
    bold = !bold;
    text.remove_prefix(mark + 2);
  }
  return spans;
}

// "![caption](path)" alone on its line.
bool parseImage(std::string_view line, TextBlock& block) {
  // The caller has already skipped empty lines, so back() always has a character to read here.
  if (line.substr(0, 2) != "![" || line.back() != ')') return false;
  size_t close = line.find("](");
  if (close == std::string_view::npos) return false;
  block.kind = BlockKind::kImage;
  block.caption = std::string(line.substr(2, close - 2));
  // The length drops the "](" and the closing ')'. Example: "![A](b.png)" has close 3, so the
  // caption is substr(2, 1) = "A" and the path is substr(5, 11 - 3 - 3) = "b.png".
  block.imagePath = std::string(line.substr(close + 2, line.size() - close - 3));
  return true;
}

}  // namespace

std::vector<TextBlock> parseManualText(std::string_view text) {
  std::vector<TextBlock> blocks;
  std::string pending;  // text of the paragraph or list item being read
  BlockKind pendingKind = BlockKind::kParagraph;
  auto flush = [&] {
    if (pending.empty()) return;
    TextBlock block;
    block.kind = pendingKind;
    block.spans = splitSpans(pending);
    blocks.push_back(std::move(block));
    pending.clear();
  };

  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A last line with no newline consumes the rest of the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Indentation is taken before trimming; it is what lets a line continue a list item.
    const bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
    std::string_view line = trim(raw);

    if (line.empty()) {
      flush();
      continue;
    }
    TextBlock image;
    if (line.front() == '#') {
      flush();
      size_t level = line.find_first_not_of('#');
      // A line of only '#' characters is dropped.
      if (level == std::string_view::npos) continue;
      TextBlock block;
      block.kind = BlockKind::kHeading;
      // level counts the leading '#' characters and is at least 1 here; "####" is clamped to 3.
      block.level = static_cast<int>(level < 3 ? level : 3);
      block.spans = splitSpans(trim(line.substr(level)));
      blocks.push_back(std::move(block));
    } else if (parseImage(line, image)) {
      flush();
      blocks.push_back(std::move(image));
    } else if (line.substr(0, 2) == "- ") {
      flush();
      pendingKind = BlockKind::kListItem;
      pending = std::string(trim(line.substr(2)));
    } else {
      // A line continues the open paragraph or list item; an unindented
      // line after a list item starts a paragraph of its own.
      if (!pending.empty() && pendingKind == BlockKind::kListItem && !indented) flush();
      if (pending.empty()) {
        pendingKind = BlockKind::kParagraph;
      } else {
        pending += ' ';
      }
      pending += line;
    }
  }
  // Text that does not end in a blank line still gets its last block.
  flush();
  return blocks;
}
