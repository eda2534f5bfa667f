// VST bank and program files in chunk form: what is written, and that the
// reader takes whole files only and never reads past the bytes it is given.
#include <gtest/gtest.h>

#include <memory>

#include "host/vst_chunk_file.h"

namespace {

// Bank files carry a count of 1 and no name; program files carry a count of 94 and a name. Both
// get the same 300 chunk bytes, so the two layouts differ only in the header area before the
// chunk.
ChunkFile sampleFile(ChunkFileKind kind) {
  ChunkFile file;
  file.kind = kind;
  file.pluginId = 0x56786131;  // 'Vxa1'
  file.pluginVersion = 2040;
  file.count = kind == ChunkFileKind::kBank ? 1 : 94;
  if (kind == ChunkFileKind::kProgram) file.programName = "Bottom End";
  // The byte is i * 7 cut to 8 bits, so the values wrap: i = 37 gives 259, which is stored as 3.
  for (int i = 0; i < 300; ++i) file.chunk.push_back(static_cast<uint8_t>(i * 7));
  return file;
}

// Reads a big-endian 32-bit value. The caller must keep offset + 4 within the vector, since
// operator[] does no bounds check.
uint32_t bigAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
         uint32_t{bytes[offset + 2]} << 8 | uint32_t{bytes[offset + 3]};
}

std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// Reads from a heap copy of exactly size bytes, so that a read past them
// shows under AddressSanitizer.
std::optional<ChunkFile> readExactly(const std::vector<uint8_t>& bytes, size_t size,
                                     std::string& error) {
  // A zero-size request still allocates one byte so copy.get() is a real pointer. The reader is
  // still told the size is 0.
  auto copy = std::make_unique<uint8_t[]>(size ? size : 1);
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), copy.get());
  return readChunkFile(copy.get(), size, error);
}

}  // namespace

TEST(VstChunkFile, WritesTheStandardLayout) {
  struct Case {
    ChunkFileKind kind;
    const char* form;
    size_t chunkAt;
  };
  // Where the chunk starts: 28 header bytes, then a name area (128 zero bytes for a bank, 28 for a
  // program), then a 4-byte chunk size. That gives 28 + 128 + 4 = 160 and 28 + 28 + 4 = 60.
  for (const Case& c : {Case{ChunkFileKind::kBank, "FBCh", 160},
                        Case{ChunkFileKind::kProgram, "FPCh", 60}}) {
    const ChunkFile file = sampleFile(c.kind);
    const std::vector<uint8_t> bytes = writeChunkFile(file);
    ASSERT_EQ(bytes.size(), c.chunkAt + 300) << c.form;
    EXPECT_EQ(textAt(bytes, 0, 4), "CcnK");
    // The size field counts every byte after itself and the magic, so a bank file of 460 bytes
    // holds 452.
    EXPECT_EQ(bigAt(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(textAt(bytes, 8, 4), c.form);
    EXPECT_EQ(bigAt(bytes, 12), 1u);
    EXPECT_EQ(textAt(bytes, 16, 4), "Vxa1");
    EXPECT_EQ(bigAt(bytes, 20), 2040u);
    EXPECT_EQ(bigAt(bytes, 24), static_cast<uint32_t>(file.count));
    // The chunk's byte count sits in the 4 bytes just before the chunk.
    EXPECT_EQ(bigAt(bytes, c.chunkAt - 4), 300u);
    const auto chunkStart = bytes.begin() + static_cast<std::ptrdiff_t>(c.chunkAt);
    EXPECT_EQ(std::vector<uint8_t>(chunkStart, bytes.end()), file.chunk);
    if (c.kind == ChunkFileKind::kProgram)
      EXPECT_EQ(textAt(bytes, 28, 28), std::string("Bottom End") + std::string(18, '\0'));
    else
      EXPECT_EQ(textAt(bytes, 28, 128), std::string(128, '\0'));

    std::string error;
    auto read = readChunkFile(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->kind, c.kind);
    EXPECT_EQ(read->pluginId, file.pluginId);
    EXPECT_EQ(read->pluginVersion, file.pluginVersion);
    EXPECT_EQ(read->count, file.count);
    EXPECT_EQ(read->programName, file.programName);
    EXPECT_EQ(read->chunk, file.chunk);
  }
}

TEST(VstChunkFile, EveryCutOfAFileIsRefused) {
  for (ChunkFileKind kind : {ChunkFileKind::kBank, ChunkFileKind::kProgram}) {
    const std::vector<uint8_t> bytes = writeChunkFile(sampleFile(kind));
    // Tries every prefix, from empty up to one byte short. Each one must fail and leave an error
    // text.
    for (size_t size = 0; size < bytes.size(); ++size) {
      std::string error;
      EXPECT_FALSE(readExactly(bytes, size, error)) << chunkFileKindText(kind) << " of " << size;
      EXPECT_FALSE(error.empty());
    }
    // Bytes beyond what the header counts are not read.
    std::vector<uint8_t> longer = bytes;
    // The ten extra 0xff bytes lie past the length the header declares. A correct reader stops at
    // the declared length and keeps exactly 300 chunk bytes.
    longer.resize(bytes.size() + 10, 0xff);
    std::string error;
    auto read = readChunkFile(longer.data(), longer.size(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->chunk.size(), 300u);
  }
}

TEST(VstChunkFile, LengthsAndFormsThatDoNotFitAreRefused) {
  const std::vector<uint8_t> good = writeChunkFile(sampleFile(ChunkFileKind::kBank));
  // Writes the value big-endian over the four bytes at offset. For example, 301 becomes 00 00 01
  // 2D.
  auto withBig = [&good](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    for (size_t i = 0; i < 4; ++i)
      bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return bytes;
  };
  auto withText = [&good](size_t offset, const char* text) {
    std::vector<uint8_t> bytes = good;
    std::copy(text, text + 4, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The cases work as follows. good.size() - 7 claims one byte more than the file holds, because
  // the right value is good.size() - 8. Offset 156 is the bank's chunk-size field (160 - 4).
  // Values with the top bit set are the "negative" cases.
  const Case cases[] = {
      {"another magic", withText(0, "RIFF"), "no 'CcnK' header"},
      {"size beyond the file", withBig(4, static_cast<uint32_t>(good.size() - 7)), "shorter"},
      {"negative size", withBig(4, 0x80000000u), "shorter"},
      {"chunk beyond the counted bytes", withBig(156, 301), "does not fit"},
      {"negative chunk size", withBig(156, 0xffffffffu), "does not fit"},
      {"parameter list bank", withText(8, "FxBk"), "'FxBk'"},
      {"parameter list program", withText(8, "FxCk"), "'FxCk'"},
      {"unknown form", withText(8, "abcd"), "unknown form"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readExactly(c.bytes, c.bytes.size(), error)) << c.what;
    // Each refusal must also say why, so the error has to contain the expected phrase.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}
