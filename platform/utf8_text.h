// Texts that may or may not be UTF-8: names typed here are, names read from
// another machine's banks and preset files, or cut by a host, may not be.
// Stored bytes are never changed; these only decide how to show or cut them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence (one character) that starts
// text, or 0 when text does not start with one (empty, a stray continuation
// byte, a lead byte without its continuations, an overlong form, a
// surrogate, a code point past U+10FFFF).
size_t utf8SequenceLength(std::string_view text);

// Whether text is all well-formed UTF-8 sequences (empty text is).
bool isUtf8(std::string_view text);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t code);

// Where the character that holds byte position of text starts: position
// stepped back over continuation bytes (at most three).  In text that is no
// UTF-8 the byte found may be no lead byte.  position < text.size().
size_t utf8CharacterStart(std::string_view text, size_t position);

// The text as valid UTF-8 for drawing: well-formed sequences as they are,
// every other byte from 0xA0 up as its Latin-1 character and every other
// byte from 0x80 to 0x9F as U+FFFD.
std::string utf8Displayable(std::string_view text);

// How many of text's first bytes to keep when it is cut to at most limit
// bytes: limit, or less when that would split a well-formed UTF-8
// character, whose bytes then all go.  Bytes that are no UTF-8 (Latin-1,
// say) are cut where the limit falls.
// To tell, text should hold kUtf8LookAhead bytes past the limit where there
// are that many.
size_t utf8CutLength(std::string_view text, size_t limit);
inline constexpr size_t kUtf8LookAhead = 3;

// The same for a NUL-terminated text (null: 0), of which nothing past its
// NUL, nor past the look-ahead beyond limit, is read.
size_t utf8CutLengthOfString(const char* text, size_t limit);
