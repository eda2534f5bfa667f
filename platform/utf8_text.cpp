/*
 * Checks, converts and cuts byte strings as UTF-8. utf8SequenceLength decodes one character and
 * rejects malformed ones. isUtf8 and utf8Displayable walk a text by it, and the latter turns each
 * rejected byte into a Latin-1 character or U+FFFD through appendUtf8. utf8CutLength steps back
 * from the cut with utf8CharacterStart and asks utf8SequenceLength whether the character found
 * there runs past the limit.
 */
#include "platform/utf8_text.h"

#include <cstring>

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned code;
  // Lead bytes 0xC0 and 0xC1 fall to the else branch, so two-byte overlong forms never get this
  // far; only the three- and four-byte overlongs need the check after the loop.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A lead byte whose continuations are cut off by the end of text answers 0 rather than reading
  // past it.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!isContinuation(c)) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and code points past the last one.
  if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
      (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    return 0;
  return length;
}

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = utf8SequenceLength(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
    return;
  }
  // The lead byte carries what the continuation bytes (six bits each) leave.
  int continuations = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  // For U+00E9 there is one continuation: the lead is 0xC0 | (0xE9 >> 6) = 0xC3, then the loop
  // adds 0x80 | (0xE9 & 0x3F) = 0xA9, giving C3 A9.
  out += static_cast<char>(kLeads[continuations] | (code >> (6 * continuations)));
  while (continuations-- > 0)
    out += static_cast<char>(0x80 | ((code >> (6 * continuations)) & 0x3F));
}

size_t utf8CharacterStart(std::string_view text, size_t position) {
  // Three steps is the most a lead byte can be followed by, so a longer run of continuation bytes
  // stops at the third.
  size_t start = position;
  while (start > 0 && position - start < 3 &&
         isContinuation(static_cast<unsigned char>(text[start])))
    --start;
  return start;
}

std::string utf8Displayable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = utf8SequenceLength(text.substr(i));
    if (length > 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    // A byte that starts no well-formed sequence is shown on its own, and the next pass tries
    // again from the byte after it.
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c >= 0xA0)
      appendUtf8(out, c);
    else
      out += "\xEF\xBF\xBD";  // U+FFFD: the C1 controls have no glyph
  }
  return out;
}

size_t utf8CutLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  if (limit == 0) return 0;
  // The last byte kept may belong to a character that runs past the cut.
  const size_t start = utf8CharacterStart(text, limit - 1);
  // Example: limit 3 on "a" followed by a three-byte character. Position 2 steps back to 1, whose
  // sequence needs 3 bytes while only 2 lie before the cut, so 1 byte is kept.
  return utf8SequenceLength(text.substr(start)) > limit - start ? start : limit;
}

size_t utf8CutLengthOfString(const char* text, size_t limit) {
  if (!text) return 0;
  // strnlen stops at limit plus the look-ahead, so a long text is read no further than the cut
  // needs.
  return utf8CutLength({text, strnlen(text, limit + kUtf8LookAhead)}, limit);
}
