/*
 * Turns text into a form fit to print. It walks the text one UTF-8 sequence at a time: a byte that
 * starts no valid sequence is escaped on its own, a control character is escaped byte by byte, and
 * everything else is copied unchanged.
 */
#include "host/cli/printable_text.h"

#include "platform/utf8_text.h"

namespace {

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kLetters[] = "abtnvfr";  // 0x07 to 0x0d
  static constexpr char kDigits[] = "0123456789abcdef";
  out.push_back('\\');
  if (byte >= 0x07 && byte <= 0x0d) {
    // 0x09 gives kLetters[2], so a tab prints as \t.
    out.push_back(kLetters[byte - 0x07]);
    return;
  }
  out.push_back('x');
  // Any other byte becomes two lowercase hex digits: 0x1b prints as \x1b.
  out.push_back(kDigits[byte >> 4]);
  out.push_back(kDigits[byte & 0xf]);
}

bool isControl(std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return first < 0x20 || first == 0x7f;
  // U+0080 to U+009F: 0xC2 0x80 to 0xC2 0x9F.
  return character.size() == 2 && first == 0xc2 &&
         static_cast<unsigned char>(character[1]) <= 0x9f;
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t length = utf8SequenceLength(text);
    // A length of 0 marks an invalid byte; taking one byte keeps the loop moving forward.
    const std::string_view character = text.substr(0, length == 0 ? 1 : length);
    if (length == 0 || isControl(character)) {
      for (char byte : character) appendEscaped(out, static_cast<unsigned char>(byte));
    } else {
      out.append(character);
    }
    text.remove_prefix(character.size());
  }
  return out;
}
