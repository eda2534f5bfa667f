// The text form of a preferences file: a key file with one group per value
// type, so that every value reads back with the type it was stored with.
//
//   [int32]    latencycomp=2
//   [float32]  autozoom=0.25          (shortest text that reads back exactly)
//   [string]   CurrDir=/home/me/      (UTF-8 text, escaped as key files do)
//   [rawstring] Name=<base64>         (a text that is not UTF-8, or holds NUL)
//   [data]     DefaultBank=<base64>
#pragma once

#include <string>
#include <string_view>

#include "platform/preferences_value.h"

// Keys are letters, digits, '_', '-' and '.', 1 to 255 of them.
bool isValidPreferenceKey(std::string_view key);

// Text of the file.
std::string encodePreferences(const PreferenceMap& values);

// Values found in the text; text that is not a key file gives none, and a
// single value that does not parse as its group's type is left out.  When a
// hand-edited file holds one key in several groups, the first group in the
// order above wins.
PreferenceMap decodePreferences(std::string_view text);
