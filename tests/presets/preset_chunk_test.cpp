/*
 * Drives the plug-in's chunk opcodes through the dispatcher, as a host would, and checks both the
 * bytes and what reading them does. The fixture's getChunk and setChunk wrap effGetChunk and
 * effSetChunk. Each test fills programs with fillDistinct, then takes a chunk or builds one with
 * the stored:: helpers. It then checks the program store, the current program and the engine
 * parameters. A current chunk is the version word, then the unique ID, then the bank buffer.
 * Refused input answers -1 and leaves the fixture's snapshot unchanged.
 */
#include <functional>

#include "tests/presets/preset_fixture.h"

namespace {

// The chunk as the host keeps it: the bytes it was handed.
std::vector<uint8_t> copyChunk(void* data, VstIntPtr size) {
  // A copy keeps the comparisons below valid even if the plug-in later reuses the buffer it
  // pointed at.
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(p, p + size);
}
}  // namespace

class PresetChunk : public PresetSystemTest {
 protected:
  // The flag travels in the index argument. A zero size or a null pointer gives an empty vector,
  // which compares unequal to any real chunk.
  std::vector<uint8_t> getChunk(bool programFlag = false) {
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, programFlag ? 1 : 0, 0, &data);
    return size > 0 && data ? copyChunk(data, size) : std::vector<uint8_t>{};
  }
  // The answer is the dispatcher's own: these tests expect 0 on acceptance and -1 on refusal.
  VstIntPtr setChunk(std::vector<uint8_t>& bytes) {
    return dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
  }
};

// With program 8 current and either flag value, the chunk is the whole bank: 60697 bytes, made of
// 4 version bytes, 4 ID bytes and then the bytes BankToBuffer produces.
TEST_F(PresetChunk, WholeBankWhateverTheFlag) {
  for (int p : {1, 8, 19}) fillDistinct(p, ("Chunk " + std::to_string(p)).c_str(), 0.02f * p);
  plugin->setPresetNo(8);
  const std::vector<uint8_t> chunk = getChunk(false);
  ASSERT_EQ(chunk.size(), 60697u);
  EXPECT_EQ(getChunk(true), chunk);
  const uint32_t version = 0x02000000;
  // Compared in host byte order, byte for byte against a native uint32_t.
  EXPECT_EQ(std::memcmp(chunk.data(), &version, 4), 0);
  const VstInt32 id = plugin->getUniqueID();
  EXPECT_EQ(std::memcmp(chunk.data() + 4, &id, 4), 0);
  const std::vector<uint8_t> bank = editor().BankToBuffer();
  EXPECT_TRUE(std::equal(bank.begin(), bank.end(), chunk.begin() + 8));

  // Copied before initPresets resets the store, so each pass checks a real restore.
  std::vector<PresetRecord> expected(plugin->presets(), plugin->presets() + kNumPrograms);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "native");
    std::vector<uint8_t> data = chunk;
    // reverseChunk turns the chunk into the other byte order, which reading must detect and
    // accept.
    if (reversed) stored::reverseChunk(data);
    // Factory programs with program 2 current show that both the programs and the current program
    // 8 come from the chunk.
    plugin->initPresets();
    plugin->setPresetNo(2);
    EXPECT_EQ(setChunk(data), 0);
    EXPECT_EQ(plugin->getPresetNo(), 8);
    for (int p = 0; p < kNumPrograms; ++p) {
      EXPECT_EQ(std::memcmp(program(p).name, expected[p].name, 24), 0) << p;
      for (int i = 0; i <= 84; ++i) ASSERT_EQ(program(p).values[i], expected[p].values[i]) << p;
    }
    // The engine's parameters follow the restored current program, 8.
    for (int i = 0; i <= 84; ++i) EXPECT_EQ(plugin->getParameter(i), expected[8].values[i]) << i;
  }
}

TEST_F(PresetChunk, RefusedChunksAnswerMinusOneAndChangeNothing) {
  fillDistinct(3, "Stays");
  plugin->setPresetNo(3);
  const std::vector<uint8_t> chunk = getChunk();
  ASSERT_EQ(chunk.size(), 60697u);
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  const struct {
    const char* what;
    Edit edit;
  } cases[] = {
      {"foreign ID", [](auto& b) { b[5] ^= 0x20; }},
      {"version 3", [](auto& b) { stored::put32(b, 0, 3); }},
      {"version 0x03000000", [](auto& b) { stored::put32(b, 0, 0x03000000); }},
      {"shorter than version and ID", [](auto& b) { b.resize(7); }},
      {"version and ID only", [](auto& b) { b.resize(8); }},
      {"header cut short", [](auto& b) { b.resize(48); }},
      {"header without payload", [](auto& b) { b.resize(49); }},
      {"last byte missing", [](auto& b) { b.resize(b.size() - 1); }},
      {"a preset header", [](auto& b) { b[12] = 34; }},
      {"value outside 0..1 in program 20",
       [](auto& b) { stored::putFloat(b, 8 + stored::valueOffset(20, 84), 2.0f); }},
  };
  // The edits cover a foreign ID (byte 5 lies inside the ID at bytes 4..7), other version words,
  // lengths cut at each boundary up to one byte short, and a changed byte 12. They also set 2.0
  // into parameter 84 of program 20, whose offset is shifted by the 8 header bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> data = chunk;
    c.edit(data);
    // Taken per case, so each refusal is checked against the state right before it.
    const PresetSystemSnapshot before = snapshot();
    EXPECT_EQ(setChunk(data), -1);
    EXPECT_TRUE(snapshot() == before);
  }
}

TEST_F(PresetChunk, OldChunk) {
  const uint32_t id = static_cast<uint32_t>(plugin->getUniqueID());
  // Distinct for every program and index. For example, program 1, index 71 gives 0.2 + 0.355 + 0.1
  // = 0.655.
  const auto value = [](int p, int i) { return 0.2f + static_cast<float>(i) / 200.0f + 0.1f * p; };

  // Two records of 24 + 4·72 bytes: programs 0 and 1 get values 0 to 71.
  std::vector<uint8_t> chunk = stored::oldChunk(id, 2, 1, 72, value);
  // Program 2 lies outside the two records, so its name must stay as it was.
  const PresetRecord twoBefore = program(2);
  plugin->setPresetNo(5);
  ASSERT_EQ(setChunk(chunk), 0);
  EXPECT_EQ(plugin->getPresetNo(), 1);
  EXPECT_STREQ(program(1).name, "Chunk 1");
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 72; ++i) EXPECT_EQ(program(p).values[i], value(p, i)) << p << " " << i;
  // Index 84 is beyond the record's 72 values, so program 1 takes the default preset's value
  // there.
  EXPECT_EQ(program(1).values[84], plugin->defaultPreset().values[84]);
  EXPECT_EQ(std::memcmp(program(2).name, twoBefore.name, 24), 0);

  // Every field but the names reversed, and a current program past 20.
  chunk = stored::oldChunk(swapped32(id), 1, swapped32(21), 94, value);
  stored::reverse32(chunk, 0);
  stored::reverse32(chunk, 8);
  // The values start after a 32-byte header and the single record's 24-byte name.
  for (size_t i = 0; i < 94; ++i) stored::reverse32(chunk, 32 + 24 + 4 * i);
  plugin->setPresetNo(5);
  ASSERT_EQ(setChunk(chunk), 0);
  EXPECT_EQ(plugin->getPresetNo(), 0);
  EXPECT_EQ(program(0).values[71], value(0, 71));

  // Refused: a value outside 0..1, records that reach past the first 8432
  // bytes, records too short for a name.
  const PresetSystemSnapshot before = snapshot();
  // Program 1, index 70 gets -0.5, which is outside 0..1.
  chunk = stored::oldChunk(id, 2, 0, 72, [](int p, int i) { return p == 1 && i == 70 ? -0.5f : 0.5f; });
  EXPECT_EQ(setChunk(chunk), -1);
  // With 2200 values, each record is 24 + 8800 bytes, past the 8432-byte limit.
  chunk = stored::oldChunk(id, 2, 0, 2200, value);
  EXPECT_EQ(setChunk(chunk), -1);
  chunk = stored::oldChunk(id, 0, 0, 0, value);
  stored::put32(chunk, 8, 4);
  chunk.resize(32 + 4 * 20);
  EXPECT_EQ(setChunk(chunk), -1);
  // The three refusals together leave everything as it was before them.
  EXPECT_TRUE(snapshot() == before);
}
