/*
 * Checks that fixed-point formatting ignores the process locale, that parsing takes a leading
 * point-separated number amid surrounding text, and that copyText truncates but always terminates.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(NumberText, FormatsLikeTheCLocaleWhateverTheProcessLocale) {
  // A host may have switched to a comma locale; our texts must not follow.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(formatFixed(1.25, 1), "1.2");
  EXPECT_EQ(formatFixed(12.0, 0), "12");
  // -0.4 rounds to zero yet keeps its minus sign.
  EXPECT_EQ(formatFixed(-0.4, 0), "-0");
  EXPECT_EQ(formatFixed(6.0, 1, true), "+6.0");
  EXPECT_EQ(formatFixed(-12.0, 1, true), "-12.0");
  EXPECT_EQ(formatFixed(558.6848, 2), "558.68");
  // Restores the C locale so later tests run unaffected.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, ParsesWithAPointSeparator) {
  EXPECT_DOUBLE_EQ(*parseNumber(" +2.5kHz"), 2.5);
  EXPECT_DOUBLE_EQ(*parseNumber("-3"), -3.0);
  EXPECT_FALSE(parseNumber("abc").has_value());
  EXPECT_FALSE(parseNumber("").has_value());
}

TEST(NumberText, CopyTextAlwaysTerminates) {
  char out[4] = {'x', 'x', 'x', 'x'};
  copyText(out, sizeof out, "abcdef");
  EXPECT_STREQ(out, "abc");
}
