/*
 * Writes and reads VST program and bank files in chunk form. writeChunkFile lays the big-endian
 * header out in front of the chunk. readChunkFile checks every field against the bytes given,
 * refuses the parameter-list forms, and refuses any length that runs past the data.
 */
#include "host/vst_chunk_file.h"

#include <algorithm>
#include <bit>

#include "presets/byte_reader.h"
#include "sdk/vst/aeffect.h"

namespace {

constexpr int32_t kFileMagic = fourCharCode("CcnK");
constexpr int32_t kProgramChunkMagic = fourCharCode("FPCh");
constexpr int32_t kBankChunkMagic = fourCharCode("FBCh");
// The forms that list parameter values instead of holding a chunk.
constexpr int32_t kProgramValuesMagic = fourCharCode("FxCk");
constexpr int32_t kBankValuesMagic = fourCharCode("FxBk");
constexpr int32_t kFormatVersion = 1;

// Magic and the size field in front of what that size counts.
constexpr size_t kSizedFrom = 8;
// Fields from the form's magic to the parameter or program count.
constexpr size_t kCommonHeadSize = 28;
constexpr size_t kProgramNameSize = 28;
constexpr size_t kBankReservedSize = 128;

// Offset of the chunk size field: 28 + 28 = 56 for a program file and 28 + 128 = 156 for a bank
// file.
size_t chunkSizeOffset(ChunkFileKind kind) {
  return kCommonHeadSize + (kind == ChunkFileKind::kProgram ? kProgramNameSize : kBankReservedSize);
}

// Appends the most significant byte first, so 0x12345678 gives 12 34 56 78.
void putBig(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// The file's fields are big-endian.
constexpr bool kSwapBig = std::endian::native == std::endian::little;

}  // namespace

const char* chunkFileKindText(ChunkFileKind kind) {
  return kind == ChunkFileKind::kProgram ? "program file" : "bank file";
}

std::vector<uint8_t> writeChunkFile(const ChunkFile& file) {
  const bool program = file.kind == ChunkFileKind::kProgram;
  // Header, four-byte chunk size, then the chunk. A program file with a 100-byte chunk totals 56 +
  // 4 + 100 = 160 bytes, and its size field holds 160 - 8 = 152.
  const size_t total = chunkSizeOffset(file.kind) + 4 + file.chunk.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  putBig(out, kFileMagic);
  putBig(out, static_cast<int32_t>(total - kSizedFrom));
  putBig(out, program ? kProgramChunkMagic : kBankChunkMagic);
  putBig(out, kFormatVersion);
  putBig(out, file.pluginId);
  putBig(out, file.pluginVersion);
  putBig(out, file.count);
  if (program) {
    // NUL-terminated within its field.
    const size_t length = std::min(file.programName.size(), kProgramNameSize - 1);
    out.insert(out.end(), file.programName.begin(),
               file.programName.begin() + static_cast<std::ptrdiff_t>(length));
    out.insert(out.end(), kProgramNameSize - length, 0);
  } else {
    out.insert(out.end(), kBankReservedSize, 0);
  }
  putBig(out, static_cast<int32_t>(file.chunk.size()));
  out.insert(out.end(), file.chunk.begin(), file.chunk.end());
  return out;
}

std::optional<ChunkFile> readChunkFile(const uint8_t* data, size_t size, std::string& error) {
  // kSwapBig is true on little-endian machines, where the file's big-endian fields need their
  // bytes turned around.
  ByteReader in(data, size, kSwapBig);
  int32_t fileMagic = 0;
  int32_t sized = 0;
  if (!in.i32(fileMagic) || fileMagic != kFileMagic || !in.i32(sized)) {
    error = "not a VST program or bank file (no 'CcnK' header)";
    return std::nullopt;
  }
  // From here on only the bytes the header counts are read.
  ByteReader form(nullptr, 0);
  // A negative size is refused before it is converted to size_t, where it would become a huge
  // count; form then covers only the counted bytes.
  if (sized < 0 || !in.take(static_cast<size_t>(sized), form)) {
    error = "the file is shorter than its header says";
    return std::nullopt;
  }
  ChunkFile file;
  int32_t magic = 0;
  // skip(4) passes over the format version, which is not compared with 1.
  if (!form.i32(magic) || !form.skip(4) || !form.i32(file.pluginId) ||
      !form.i32(file.pluginVersion) || !form.i32(file.count)) {
    error = "the file's header is cut short";
    return std::nullopt;
  }
  if (magic == kProgramChunkMagic) {
    file.kind = ChunkFileKind::kProgram;
  } else if (magic == kBankChunkMagic) {
    file.kind = ChunkFileKind::kBank;
  } else if (magic == kProgramValuesMagic || magic == kBankValuesMagic) {
    error = std::string("the file lists parameter values ('") +
            (magic == kBankValuesMagic ? "FxBk" : "FxCk") +
            "'); these plug-ins keep their programs as chunks ('FPCh', 'FBCh')";
    return std::nullopt;
  } else {
    error = "not a VST program or bank file (unknown form)";
    return std::nullopt;
  }

  char name[kProgramNameSize] = {};
  const bool program = file.kind == ChunkFileKind::kProgram;
  int32_t chunkSize = 0;
  if (!(program ? form.bytes(name, kProgramNameSize) : form.skip(kBankReservedSize)) ||
      !form.i32(chunkSize)) {
    error = "the file's header is cut short";
    return std::nullopt;
  }
  // The name runs up to its first zero byte, or takes all 28 bytes when there is none.
  if (program) file.programName.assign(name, std::find(name, name + kProgramNameSize, '\0'));
  // Checked against what remains of the counted form, not of the whole buffer, so bytes after the
  // counted part never become chunk.
  if (chunkSize < 0 || static_cast<size_t>(chunkSize) > form.remaining()) {
    error = "the file's chunk (" + std::to_string(chunkSize) + " bytes) does not fit in the file";
    return std::nullopt;
  }
  file.chunk.resize(static_cast<size_t>(chunkSize));
  // Cannot run short after the size check above.
  form.bytes(file.chunk.data(), file.chunk.size());
  return file;
}
