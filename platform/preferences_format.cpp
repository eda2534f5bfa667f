#include "platform/preferences_format.h"

#include <glib.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <system_error>

namespace {

enum class Group { kInt32, kFloat32, kString, kRawString, kData };

// In the order in which a key found in several groups is taken.
constexpr struct {
  Group group;
  const char* name;
} kGroups[] = {{Group::kInt32, "int32"},
               {Group::kFloat32, "float32"},
               {Group::kString, "string"},
               {Group::kRawString, "rawstring"},
               {Group::kData, "data"}};

const char* nameOf(Group group) {
  for (const auto& entry : kGroups)
    if (entry.group == group) return entry.name;
  return "";
}

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;
using GBytePtr = std::unique_ptr<guchar, GFreeDeleter>;

std::string toBase64(const uint8_t* data, size_t size) {
  GCharPtr text(g_base64_encode(data, size));
  return text ? std::string(text.get()) : std::string();
}

PreferenceData fromBase64(const gchar* text) {
  gsize size = 0;
  GBytePtr bytes(g_base64_decode(text, &size));
  if (!bytes) return {};
  return PreferenceData(bytes.get(), bytes.get() + size);
}

bool isPlainText(const std::string& text) {
  // Also refuses NUL bytes, which a key-file text cannot carry.
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

std::string floatText(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Sets the key to the value in the group of its type, in place when the
// key is there already, and answers that group.
struct Encoder {
  GKeyFile* file;
  const std::string& key;
  Group operator()(int32_t v) const {
    g_key_file_set_integer(file, nameOf(Group::kInt32), key.c_str(), v);
    return Group::kInt32;
  }
  Group operator()(float v) const {
    g_key_file_set_value(file, nameOf(Group::kFloat32), key.c_str(), floatText(v).c_str());
    return Group::kFloat32;
  }
  Group operator()(const std::string& v) const {
    if (isPlainText(v)) {
      g_key_file_set_string(file, nameOf(Group::kString), key.c_str(), v.c_str());
      return Group::kString;
    }
    std::string encoded = toBase64(reinterpret_cast<const uint8_t*>(v.data()), v.size());
    g_key_file_set_value(file, nameOf(Group::kRawString), key.c_str(), encoded.c_str());
    return Group::kRawString;
  }
  Group operator()(const PreferenceData& v) const {
    g_key_file_set_value(file, nameOf(Group::kData), key.c_str(), toBase64(v.data(), v.size()).c_str());
    return Group::kData;
  }
};

std::optional<PreferenceValue> decodeValue(GKeyFile* file, Group kind, const char* key) {
  const char* group = nameOf(kind);
  GError* error = nullptr;
  std::optional<PreferenceValue> result;
  if (kind == Group::kInt32) {
    gint v = g_key_file_get_integer(file, group, key, &error);
    if (!error) result = static_cast<int32_t>(v);
  } else if (kind == Group::kString) {
    GCharPtr v(g_key_file_get_string(file, group, key, &error));
    if (v) result = std::string(v.get());
  } else {
    GCharPtr raw(g_key_file_get_value(file, group, key, &error));
    if (raw && kind == Group::kFloat32) {
      const char* begin = raw.get();
      const char* end = begin + std::char_traits<char>::length(begin);
      float v = 0.0f;
      auto parsed = std::from_chars(begin, end, v);
      if (parsed.ec == std::errc() && parsed.ptr == end) result = v;
    } else if (raw && kind == Group::kRawString) {
      PreferenceData bytes = fromBase64(raw.get());
      result = std::string(bytes.begin(), bytes.end());
    } else if (raw) {
      result = fromBase64(raw.get());
    }
  }
  if (error) g_error_free(error);
  return result;
}

// The key file the text holds; nothing (and the reader's reason in
// *problem) when the text is not one.
KeyFilePtr loadKeyFile(std::string_view text, GKeyFileFlags flags, std::string* problem) {
  // The reader would take a NUL byte for the end of a line, and read the
  // rest into the wrong group.
  if (text.find('\0') != std::string_view::npos) {
    if (problem) *problem = "the file holds a NUL byte";
    return nullptr;
  }
  KeyFilePtr file(g_key_file_new());
  GError* error = nullptr;
  if (g_key_file_load_from_data(file.get(), text.data(), text.size(), flags, &error)) return file;
  if (problem) *problem = error && error->message ? error->message : "not a key file";
  if (error) g_error_free(error);
  return nullptr;
}

// The text without the blank lines that end a group (those before a group
// header or the end).  The writer puts one blank line before each group
// itself, and the reader keeps the ones it found as part of the group
// above, where a key added later would follow them: kept, they would pile
// up by one at every save.
std::string withoutBlankLinesEndingGroups(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  size_t blanks = 0;  // where the run of blank lines not yet copied begins
  size_t begin = 0;
  bool inBlankRun = false;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(begin, end - begin);
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
      if (!inBlankRun) blanks = begin;
      inBlankRun = true;
    } else {
      if (inBlankRun && line[first] != '[') result.append(text.substr(blanks, begin - blanks));
      inBlankRun = false;
      result.append(line);
    }
    begin = end;
  }
  return result;
}

}  // namespace

bool isValidPreferenceKey(std::string_view key) {
  if (key.empty() || key.size() > 255) return false;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> mergePreferences(std::string_view text,
                                            const PreferenceChanges& changes,
                                            std::string* problem) {
  // Comments and translations the reader would drop are kept.
  const auto keep =
      static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  KeyFilePtr file = loadKeyFile(withoutBlankLinesEndingGroups(text), keep, problem);
  if (!file) return std::nullopt;
  for (const auto& [key, change] : changes) {
    if (!isValidPreferenceKey(key)) continue;
    // A key lives in the group of its value's type only.  Set again there,
    // it keeps its place, so the same settings give the same text.
    const std::optional<Group> kept =
        change ? std::optional<Group>(std::visit(Encoder{file.get(), key}, *change)) : std::nullopt;
    for (const auto& entry : kGroups)
      if (entry.group != kept) g_key_file_remove_key(file.get(), entry.name, key.c_str(), nullptr);
  }
  gsize length = 0;
  GCharPtr data(g_key_file_to_data(file.get(), &length, nullptr));
  return data ? std::string(data.get(), length) : std::string();
}

std::optional<PreferenceMap> decodePreferences(std::string_view text, std::string* problem) {
  KeyFilePtr file = loadKeyFile(text, G_KEY_FILE_NONE, problem);
  if (!file) return std::nullopt;
  PreferenceMap values;
  for (const auto& entry : kGroups) {
    gsize count = 0;
    gchar** keys = g_key_file_get_keys(file.get(), entry.name, &count, nullptr);
    if (!keys) continue;
    for (gsize i = 0; i < count; ++i) {
      if (!isValidPreferenceKey(keys[i]) || values.count(std::string_view(keys[i]))) continue;
      if (auto value = decodeValue(file.get(), entry.group, keys[i])) values.emplace(keys[i], *value);
    }
    g_strfreev(keys);
  }
  return values;
}
