// What hosts of ours read from the bank chunk, with the preset system's
// own code: the programs it holds, and the same chunk with another program
// current, which the effect then selects.
#include "presets/bank_chunk.h"
#include "tests/presets/preset_fixture.h"

class BankChunkForHosts : public PresetSystemTest {
 protected:
  // Copies the chunk answered to effGetChunk so later edits never touch the plug-in's buffer; a
  // size of zero or less, or a null pointer, gives an empty vector.
  std::vector<uint8_t> chunk() {
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    const auto* p = static_cast<const uint8_t*>(data);
    return size > 0 && p ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>{};
  }
  uint32_t id() const { return static_cast<uint32_t>(plugin->getUniqueID()); }
};

TEST_F(BankChunkForHosts, ListsTheProgramsInEitherByteOrder) {
  fillDistinct(9, "Twenty-three characters", 0.3f);
  plugin->setPresetNo(6);
  std::vector<uint8_t> native = chunk();
  std::vector<uint8_t> reversed = native;
  stored::reverseChunk(reversed);
  // The program list must read the same from the native chunk and from one with its byte order
  // reversed.
  for (const std::vector<uint8_t>* bytes : {&native, &reversed}) {
    const auto programs = readChunkPrograms(bytes->data(), bytes->size(), id());
    ASSERT_TRUE(programs);
    ASSERT_EQ(programs->names.size(), 21u);
    EXPECT_EQ(programs->names[0], "Flat");
    EXPECT_EQ(programs->names[9], "Twenty-three characters");
    EXPECT_EQ(programs->names[20], "Spectrum Analyzer");
    EXPECT_EQ(programs->current, 6);
  }
}

TEST_F(BankChunkForHosts, ChoosingAProgramThroughTheChunkSelectsIt) {
  const std::vector<uint8_t> before = chunk();
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "native");
    std::vector<uint8_t> bytes = before;
    if (reversed) stored::reverseChunk(bytes);
    std::vector<uint8_t> selecting = bankChunkSelecting(bytes.data(), bytes.size(), id(), 4);
    ASSERT_EQ(selecting.size(), bytes.size());
    // Only the current program differs.
    size_t differing = 0;
    // At least one and at most four bytes may differ, the width of one 32-bit field.
    for (size_t i = 0; i < bytes.size(); ++i) differing += bytes[i] != selecting[i];
    EXPECT_GT(differing, 0u);
    EXPECT_LE(differing, 4u);
    // Program 0 first, so reaching program 4 can only come from the chunk.
    plugin->setPresetNo(0);
    EXPECT_EQ(dispatch(effSetChunk, 0, static_cast<VstIntPtr>(selecting.size()), selecting.data()),
              0);
    EXPECT_EQ(plugin->getPresetNo(), 4);
    for (int i = 0; i <= 84; ++i) ASSERT_EQ(plugin->getParameter(i), program(4).values[i]) << i;
  }
}

TEST_F(BankChunkForHosts, ChunksThatDoNotReadWholeGiveNothing) {
  const std::vector<uint8_t> good = chunk();
  // Copies the good chunk and overwrites one 32-bit field; offset 0 holds the version and 4 the
  // plug-in id, and the bank buffer starts at 8.
  auto changed = [&good](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    stored::put32(bytes, offset, value);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // 60649 is one more than the 60648 payload bytes, written into the bank's payload length field
  // at 8 + 21.
  const Case cases[] = {
      {"another plug-in", changed(4, id() + 1)},
      {"old version", changed(0, 0x01000000)},
      {"unknown version", changed(0, 3)},
      {"payload beyond the chunk", changed(8 + 21, 60649)},
      {"a value outside 0..1", [&] {
         std::vector<uint8_t> bytes = good;
         // valueOffset counts within the bank buffer, hence the 8 bytes added for the chunk's
         // head.
         stored::putFloat(bytes, 8 + stored::valueOffset(3, 10), 1.5f);
         return bytes;
       }()},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"the head only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
  };
  for (const Case& c : cases) {
    // Exact-size copies, so that a read past the end shows under the sanitizer.
    const std::vector<uint8_t> bytes = c.bytes;
    EXPECT_FALSE(readChunkPrograms(bytes.data(), bytes.size(), id())) << c.what;
    EXPECT_TRUE(bankChunkSelecting(bytes.data(), bytes.size(), id(), 2).empty()) << c.what;
  }
  // Programs -1 and 21 fall outside 0 to 20, so even a good chunk gives nothing.
  for (int32_t program : {-1, 21})
    EXPECT_TRUE(bankChunkSelecting(good.data(), good.size(), id(), program).empty()) << program;
}
