/*
 * Tests the preset system's own buffer formats: one preset and a whole bank written by the editor,
 * read back in native or byte-reversed order, and the older formats it still reads. Current
 * buffers start with the plug-in id at offset 0, then 32-bit header fields from offset 5, among
 * them the record count at 13, the current program at 17 and the payload length at 21; records
 * begin at 41. Applying a buffer answers applied, refused, ignored or other kind, and snapshot
 * comparisons check that a refused buffer changes nothing.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "tests/presets/preset_fixture.h"

namespace {

// Reads a 32-bit field in the machine's byte order; memcpy avoids an unaligned read, and the
// caller must keep o + 4 within the vector.
uint32_t read32(const std::vector<uint8_t>& b, size_t o) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + o, 4);
  return v;
}

// A name field is 24 bytes with no NUL required, so strnlen bounds the read.
std::string nameOf(const PresetRecord& r) { return std::string(r.name, strnlen(r.name, 24)); }
}  // namespace

using PresetBuffers = PresetSystemTest;

TEST_F(PresetBuffers, PresetAndBankLayout) {
  fillDistinct(4, "Layout");
  plugin->setPresetNo(4);
  const std::vector<uint8_t> p = editor().PresetToBuffer();
  // 2929 = 41 header bytes + a 168-byte name record (12-byte record head, 156-byte body) + 85
  // parameter records of 32 bytes (12-byte head, 20-byte body); the payload length 2888 is 2929 -
  // 41.
  ASSERT_EQ(p.size(), 2929u);
  EXPECT_EQ(read32(p, 0), static_cast<uint32_t>(plugin->getUniqueID()));
  EXPECT_EQ(p[4], 34);
  // Nine fields from offset 5; the record count 86 at offset 13 is one name record plus 85
  // parameter records.
  const uint32_t header[] = {0x02000000, 94, 86, 0, 2888, 0, 0, 0, 0};
  for (int f = 0; f < 9; ++f) EXPECT_EQ(read32(p, 5 + 4 * f), header[f]) << f;
  // Name record: kind 0, 156 bytes, program 0, the name field, zeros.
  EXPECT_EQ(read32(p, 41), 0u);
  EXPECT_EQ(read32(p, 45), 156u);
  EXPECT_EQ(read32(p, 49), 0u);
  EXPECT_EQ(std::memcmp(p.data() + 53, program(4).name, 24), 0);
  for (size_t o = 53 + 24; o < 53 + 156; ++o) ASSERT_EQ(p[o], 0) << o;
  // Parameter records 0 to 84: kind 1, 20 bytes, program 0, index, 0, 0, value, 0.
  for (int i = 0; i <= 84; ++i) {
    // Parameter records start after the header (41) and the name record (168), 32 bytes apart.
    const size_t r = 41 + 168 + static_cast<size_t>(i) * 32;
    const uint32_t expected[] = {1, 20, 0, static_cast<uint32_t>(i), 0, 0};
    for (int f = 0; f < 6; ++f) ASSERT_EQ(read32(p, r + 4 * f), expected[f]) << i << " " << f;
    float v = 0;
    std::memcpy(&v, p.data() + r + 24, 4);
    ASSERT_EQ(v, program(4).values[i]) << i;
    ASSERT_EQ(read32(p, r + 28), 0u);
  }

  const std::vector<uint8_t> b = editor().BankToBuffer();
  // A bank holds 21 programs of 2888 payload bytes each: 41 + 21 × 2888 = 60689, payload length
  // 60648, record count 21 × 86 = 1806.
  ASSERT_EQ(b.size(), 60689u);
  EXPECT_EQ(b[4], 56);
  EXPECT_EQ(read32(b, 13), 1806u);
  EXPECT_EQ(read32(b, 17), 4u);  // current program
  EXPECT_EQ(read32(b, 21), 60648u);
  // The name record's program field sits four bytes before its name, here 20 for the last program.
  EXPECT_EQ(read32(b, stored::nameOffset(20) - 4), 20u);
  EXPECT_EQ(std::memcmp(b.data() + stored::nameOffset(4), program(4).name, 24), 0);
}

TEST_F(PresetBuffers, PresetIntoAnotherProgramKeepsValuesAndName) {
  fillDistinct(3, "Source");
  std::memcpy(program(3).name, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);  // no NUL
  // These values must not travel: the preset carries parameters 0 to 84 only, so the target takes
  // the default record's values from 85 on.
  for (int i = 85; i < 94; ++i) program(3).values[i] = 0.9f;
  plugin->setPresetNo(3);
  const PresetRecord source = program(3);
  const std::vector<uint8_t> bytes = editor().PresetToBuffer();

  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "native");
    std::vector<uint8_t> data = bytes;
    if (reversed) stored::reverseBuffer(data);
    // Program 9 is current before the apply, and the preset lands in it without switching
    // programs.
    plugin->setPresetNo(9);
    // Cleared so the order of events can be checked: current program first, presetChange last.
    editor().events.clear();
    EXPECT_EQ(editor().applyStoredPreset(data.data(), data.size(), false),
              CPresetSystemEditor::StoredResult::kApplied);
    EXPECT_EQ(plugin->getPresetNo(), 9);
    for (int i = 0; i <= 84; ++i) EXPECT_EQ(program(9).values[i], source.values[i]) << i;
    for (int i = 85; i < 94; ++i)
      EXPECT_EQ(program(9).values[i], plugin->defaultPreset().values[i]) << i;
    // The name is cut to 23 characters as it is read, and shown so.
    EXPECT_EQ(nameOf(program(9)), "ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(editor().events.front(), "current 9");
    EXPECT_NE(std::find(editor().events.begin(), editor().events.end(),
                        "name ABCDEFGHIJKLMNOPQRSTUVW"),
              editor().events.end());
    EXPECT_EQ(editor().events.back(), "presetChange");
    for (int i = 0; i <= 84; ++i) EXPECT_EQ(plugin->getParameter(i), source.values[i]) << i;
  }
}

TEST_F(PresetBuffers, BankRoundTripInEitherByteOrder) {
  for (int p : {0, 6, 20}) fillDistinct(p, ("Bank " + std::to_string(p)).c_str(), 0.01f * p);
  plugin->setPresetNo(6);
  // The expected bank is the current one with values 85 to 93 set to the default record's, as a
  // bank carries only 0 to 84.
  std::vector<PresetRecord> expected(plugin->presets(), plugin->presets() + kNumPrograms);
  for (PresetRecord& r : expected)
    for (int i = 85; i < 94; ++i) r.values[i] = plugin->defaultPreset().values[i];
  const std::vector<uint8_t> bytes = editor().BankToBuffer();

  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "native");
    std::vector<uint8_t> data = bytes;
    if (reversed) stored::reverseBuffer(data);
    // Presets reset and program 0 selected, so the programs and the current program 6 can only
    // come from the buffer.
    plugin->initPresets();
    plugin->setPresetNo(0);
    EXPECT_EQ(editor().applyStoredBank(data.data(), data.size(), false),
              CPresetSystemEditor::StoredResult::kApplied);
    EXPECT_EQ(plugin->getPresetNo(), 6);
    EXPECT_EQ(std::memcmp(plugin->presets(), expected.data(), sizeof(PresetRecord) * kNumPrograms),
              0);
  }
  // Marking native data endian-reversed makes it unreadable, not harmful.
  const PresetSystemSnapshot before = snapshot();
  EXPECT_NE(editor().applyStoredBank(bytes.data(), bytes.size(), true),
            CPresetSystemEditor::StoredResult::kApplied);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(PresetBuffers, RefusedBuffersChangeNothing) {
  fillDistinct(2, "Keep");
  plugin->setPresetNo(2);
  const std::vector<uint8_t> preset = editor().PresetToBuffer();
  const std::vector<uint8_t> bank = editor().BankToBuffer();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // Each edit breaks one rule; size - 8 is the value field of the last 32-byte record, size - 28
  // that record's body length, and offset 45 the name record's body length.
  const struct {
    const char* what;
    Edit edit;
  } cases[] = {
      {"value 1.5 in the second parameter record",
       [](auto& b) { stored::putFloat(b, stored::valueOffset(0, 1), 1.5f); }},
      {"NaN in the last record", [&](auto& b) { stored::putFloat(b, b.size() - 8, nan); }},
      {"negative value", [](auto& b) { stored::putFloat(b, stored::valueOffset(0, 40), -0.25f); }},
      {"negative record count", [](auto& b) { stored::put32(b, 13, 0xFFFFFFFF); }},
      {"more records than the payload holds",
       [](auto& b) { stored::put32(b, 13, read32(b, 13) + 1); }},
      {"payload longer than the data", [](auto& b) { b.resize(b.size() - 1); }},
      {"payload length negative", [](auto& b) { stored::put32(b, 21, 0x80000000); }},
      {"header cut short", [](auto& b) { b.resize(30); }},
      {"body running past the payload",
       [](auto& b) { stored::put32(b, b.size() - 28, 0x7FFFFFFF); }},
      {"negative body length", [](auto& b) { stored::put32(b, 45, 0xFFFFFFF0); }},
      {"name body shorter than a name", [](auto& b) {
         // Shrinks the name record's body to 10 bytes and the payload to match.
         stored::put32(b, 45, 10);
         // 146 = 156 - 10 bytes leave the body and the payload length shrinks to match, so only
         // the too-short name body is at fault.
         b.erase(b.begin() + 53 + 10, b.begin() + 53 + 156);
         stored::put32(b, 21, read32(b, 21) - 146);
       }},
  };
  for (const auto& c : cases) {
    // Each edit is tried on preset and bank alike, since offsets such as 13, 21 and 45 hold the
    // same fields in both.
    for (bool isBank : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (isBank ? " (bank)" : " (preset)"));
      std::vector<uint8_t> data = isBank ? bank : preset;
      c.edit(data);
      const PresetSystemSnapshot before = snapshot();
      const auto result = isBank ? editor().applyStoredBank(data.data(), data.size(), false)
                                 : editor().applyStoredPreset(data.data(), data.size(), false);
      EXPECT_EQ(result, CPresetSystemEditor::StoredResult::kRefused);
      EXPECT_TRUE(snapshot() == before);
    }
  }
  // Too short to say whose it is, or another plug-in's: ignored.
  std::vector<uint8_t> foreign = preset;
  // Changing the first byte changes the plug-in id, so the buffer reads as another plug-in's.
  foreign[0] ^= 0x55;
  EXPECT_EQ(editor().applyStoredPreset(foreign.data(), foreign.size(), false),
            CPresetSystemEditor::StoredResult::kIgnored);
  EXPECT_EQ(editor().applyStoredPreset(preset.data(), 4, false),
            CPresetSystemEditor::StoredResult::kIgnored);
  // A bank offered as a preset answers kOtherKind instead of being refused.
  EXPECT_EQ(editor().applyStoredPreset(bank.data(), bank.size(), false),
            CPresetSystemEditor::StoredResult::kOtherKind);
}

TEST_F(PresetBuffers, BankSelectsItsProgramOrProgramZero) {
  std::vector<uint8_t> bank = editor().BankToBuffer();
  // 7 is a valid program; 25 and -3 fall outside 0 to 20, and then program 0 is selected.
  for (uint32_t current : {7u, 25u, static_cast<uint32_t>(-3)}) {
    stored::put32(bank, 17, current);
    plugin->setPresetNo(12);
    ASSERT_EQ(editor().applyStoredBank(bank.data(), bank.size(), false),
              CPresetSystemEditor::StoredResult::kApplied);
    EXPECT_EQ(plugin->getPresetNo(), current == 7 ? 7 : 0) << static_cast<int32_t>(current);
  }
}

TEST_F(PresetBuffers, SkippedRecordsAndProgramsWithoutNameRecord) {
  fillDistinct(5, "Five");
  std::vector<uint8_t> bank = editor().BankToBuffer();
  // Program 5 loses its name record (an unknown record kind); a record of
  // program 6 names program 21 and one of program 7 parameter 200.
  stored::put32(bank, stored::nameOffset(5) - 12, 9);
  // A parameter record holds kind, size, program, index, two zeros, value and a zero, so value -
  // 16 is its program field and value - 12 its index.
  const size_t sixValue = stored::valueOffset(6, 0);
  stored::put32(bank, sixValue - 16, 21);
  stored::putFloat(bank, sixValue, 7.0f);  // skipped along with its record
  const size_t sevenValue = stored::valueOffset(7, 3);
  stored::put32(bank, sevenValue - 12, 200);
  stored::putFloat(bank, sevenValue, -1.0f);

  // Program 5 gets a name and values 85 to 93 beforehand, so anything the bank wrongly resets
  // would show.
  setPresetRecordName(program(5), "Before");
  for (int i = 85; i < 94; ++i) program(5).values[i] = 0.75f;
  ASSERT_EQ(editor().applyStoredBank(bank.data(), bank.size(), false),
            CPresetSystemEditor::StoredResult::kApplied);
  // Never reset: program 5 keeps its name and the values the bank lacks.
  EXPECT_EQ(nameOf(program(5)), "Before");
  EXPECT_EQ(program(5).values[90], 0.75f);
  EXPECT_EQ(program(5).values[10], 11.0f / 200.0f);
  // Programs 6 and 7 were reset at their name records; the skipped records
  // left the default values in place.
  EXPECT_EQ(program(6).values[0], plugin->defaultPreset().values[0]);
  EXPECT_EQ(program(7).values[3], plugin->defaultPreset().values[3]);
}

TEST_F(PresetBuffers, OldPresetAndOldBank) {
  const uint32_t id = static_cast<uint32_t>(plugin->getUniqueID());
  const auto value = [](int p, int i) { return static_cast<float>(i) / 100.0f + 0.001f * p; };

  // 29 + 4·72 bytes: values 0 to 71; the rest from the default record.
  plugin->setPresetNo(4);
  // The old layout has a 5-byte head and a 24-byte name before the values, hence 29 + 4 × 72 for
  // one record of 72 values.
  std::vector<uint8_t> old = stored::oldBuffer(id, 33, 1, 72, value);
  ASSERT_EQ(old.size(), 29u + 4 * 72);
  ASSERT_EQ(editor().applyStoredPreset(old.data(), old.size(), false),
            CPresetSystemEditor::StoredResult::kApplied);
  EXPECT_EQ(nameOf(program(4)), "Old 0");
  for (int i = 0; i < 72; ++i)
    EXPECT_EQ(program(4).values[i], value(0, i)) << i;
  for (int i = 84; i < 94; ++i) EXPECT_EQ(program(4).values[i], plugin->defaultPreset().values[i]);

  // Indices above 71 are passed over unchecked, even when out of range.
  old = stored::oldBuffer(id, 33, 1, 94, [](int, int i) { return i > 71 ? 9.0f : 0.5f; });
  EXPECT_EQ(editor().applyStoredPreset(old.data(), old.size(), false),
            CPresetSystemEditor::StoredResult::kApplied);
  // Parameter 88 keeps the default, so the out-of-range 9.0 was never stored.
  EXPECT_EQ(program(4).values[88], plugin->defaultPreset().values[88]);

  // An old bank of 94 values per record, written on a machine of the other order.
  std::vector<uint8_t> bank = stored::oldBuffer(swapped32(id), 55, 21, 94, value);
  // Each old bank record is 400 bytes, a 24-byte name then 94 four-byte values; every value is
  // byte-swapped to match the swapped id.
  for (size_t p = 0; p < 21; ++p)
    for (size_t i = 0; i < 94; ++i) stored::reverse32(bank, 5 + p * 400 + 24 + 4 * i);
  plugin->setPresetNo(9);
  ASSERT_EQ(editor().applyStoredBank(bank.data(), bank.size(), false),
            CPresetSystemEditor::StoredResult::kApplied);
  // Program 0 is current after the old bank, not the 9 selected before.
  EXPECT_EQ(plugin->getPresetNo(), 0);
  EXPECT_EQ(nameOf(program(20)), "Old 20");
  EXPECT_EQ(program(20).values[30], value(20, 30));

  // Refused whole: a bad value in the last record, or a body too short for a name.
  const PresetSystemSnapshot before = snapshot();
  bank = stored::oldBuffer(id, 55, 21, 94, [](int p, int i) { return p == 20 && i == 5 ? 1.5f : 0.5f; });
  EXPECT_EQ(editor().applyStoredBank(bank.data(), bank.size(), false),
            CPresetSystemEditor::StoredResult::kRefused);
  old = stored::oldBuffer(id, 33, 1, 0, value);
  // 5 + 20 bytes leave a body shorter than the 24-byte name.
  old.resize(5 + 20);
  EXPECT_EQ(editor().applyStoredPreset(old.data(), old.size(), false),
            CPresetSystemEditor::StoredResult::kRefused);
  // One snapshot covers both refusals: neither may change anything.
  EXPECT_TRUE(snapshot() == before);
}
