// The text form of a preferences file: a key file with one group per value
// type, so that every value reads back with the type it was stored with.
//
//   [int32]    latencycomp=2
//   [float32]  autozoom=0.25          (shortest text that reads back exactly)
//   [string]   CurrDir=/home/me/      (UTF-8 text, escaped as key files do)
//   [rawstring] Name=<base64>         (a text that is not UTF-8, or holds NUL)
//   [data]     DefaultBank=<base64>
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/preferences_value.h"

// Keys are letters, digits, '_', '-' and '.', 1 to 255 of them.
bool isValidPreferenceKey(std::string_view key);

// Changes to the values: a value to set, or none to remove the key.
using PreferenceChanges = std::map<std::string, std::optional<PreferenceValue>, std::less<>>;

// The values found in the text; nothing when the text is not a key file (a
// line that is neither a group, a key=value pair nor a comment, a key
// before the first group, a NUL byte), with the reader's reason in
// *problem.  A single
// value that does not parse as its group's type is left out.  When a
// hand-edited file holds one key in several groups, the first group in the
// order above wins.
std::optional<PreferenceMap> decodePreferences(std::string_view text,
                                               std::string* problem = nullptr);

// The text with the changes made in it and all else (other keys, values
// that do not parse, comments) as it stood; nothing when the text is not a
// key file.  Empty text is a file without values.
std::optional<std::string> mergePreferences(std::string_view text,
                                            const PreferenceChanges& changes,
                                            std::string* problem = nullptr);
