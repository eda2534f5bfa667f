// Texts in any bytes: how they are shown (valid UTF-8 out of anything) and
// where a name is cut.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_text.h"

namespace {

// Per the case labels, well-formed sequences of one to four bytes up to the highest code point
// pass through unchanged, while Latin-1 bytes, a truncated or stray sequence, an overlong form, a
// surrogate and a value past the top are each rewritten into other valid bytes.
TEST(Utf8Text, AnyBytesShowAsValidUtf8) {
  const struct {
    const char* what;
    std::string in;
    std::string shown;
  } cases[] = {
      {"ASCII", "Flat", "Flat"},
      {"UTF-8 of every length", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5"},
      {"Latin-1", "Caf\xE9 cr\xE8me", "Caf\xC3\xA9 cr\xC3\xA8me"},
      {"a character cut at the end", "Bass\xE2\x82", "Bass\xC3\xA2\xEF\xBF\xBD"},
      {"a stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
      {"an overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xEF\xBF\xBD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"the highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8Displayable(c.in), c.shown) << c.what;
}

TEST(Utf8Text, ACutNeverSplitsAUtf8Character) {
  // Twenty-two one-byte characters put limits of 23 to 25 inside or just past the character that
  // follows; limit 24 on a 3-byte character lands after its second byte, so the cut backs off to
  // 22.
  const std::string ascii(22, 'A');
  const struct {
    const char* what;
    std::string text;
    size_t limit;
    size_t kept;
  } cases[] = {
      {"short enough", "Flat", 23, 4},
      {"ASCII", ascii + "BCD", 23, 23},
      {"a 2-byte character split", ascii + "\xC3\xA9x", 23, 22},
      {"a 2-byte character kept whole", ascii + "\xC3\xA9x", 24, 24},
      {"a 3-byte character split after one byte", ascii + "\xE2\x82\xACx", 23, 22},
      {"a 3-byte character split after two", ascii + "\xE2\x82\xACx", 24, 22},
      {"a 4-byte character split after three", ascii + "\xF0\x9F\x8E\xB5", 25, 22},
      {"a cut after a whole character", ascii + "\xE2\x82\xAC" "x", 25, 25},
      {"Latin-1 cut where the limit falls", ascii + "\xE9\xE8x", 23, 23},
      {"a lead byte without continuations", ascii + "\xE2xyz", 23, 23},
      {"the text already ends inside a character", ascii + "\xE2\x82", 23, 23},
  };
  // The std::string and C-string forms must agree on every case.
  for (const auto& c : cases) {
    EXPECT_EQ(utf8CutLength(c.text, c.limit), c.kept) << c.what;
    EXPECT_EQ(utf8CutLengthOfString(c.text.c_str(), c.limit), c.kept) << c.what;
  }
  // A null C string gives a cut of zero bytes.
  EXPECT_EQ(utf8CutLengthOfString(nullptr, 23), 0u);
}

}  // namespace
