/*
 * Formats and parses numbers with to_chars and from_chars, which ignore the locale; copyText
 * truncates into a caller's C buffer.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

std::string formatFixed(double value, int decimals, bool plusSign) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : (plusSign ? "+inf" : "inf");
  char buffer[400];
  // One byte is kept free before start, so a '+' can be put in front without moving the digits.
  char* start = buffer + 1;
  auto result = std::to_chars(start, buffer + sizeof buffer, value, std::chars_format::fixed,
                              std::max(decimals, 0));
  // A buffer too small for the digits, as with very many decimals, gives "?".
  if (result.ec != std::errc()) return "?";
  if (plusSign && *start != '-') {
    *--start = '+';
  }
  return std::string(start, result.ptr);
}

void copyText(char* out, size_t capacity, std::string_view text) {
  if (!out || capacity == 0) return;
  size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(out, text.data(), length);
  out[length] = 0;
}

std::optional<double> parseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0.0;
  // Text after the number is ignored: "1.5dB" gives 1.5.
  auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}
