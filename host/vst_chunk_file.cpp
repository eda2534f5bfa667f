#include "host/vst_chunk_file.h"

#include <algorithm>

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

size_t chunkSizeOffset(ChunkFileKind kind) {
  return kCommonHeadSize + (kind == ChunkFileKind::kProgram ? kProgramNameSize : kBankReservedSize);
}

void putBig(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

int32_t getBig(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                              uint32_t{p[3]});
}

}  // namespace

const char* chunkFileKindText(ChunkFileKind kind) {
  return kind == ChunkFileKind::kProgram ? "program file" : "bank file";
}

std::vector<uint8_t> writeChunkFile(const ChunkFile& file) {
  const bool program = file.kind == ChunkFileKind::kProgram;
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
  if (!data || size < kSizedFrom || getBig(data) != kFileMagic) {
    error = "not a VST program or bank file (no 'CcnK' header)";
    return std::nullopt;
  }
  const int32_t sized = getBig(data + 4);
  if (sized < 0 || static_cast<size_t>(sized) > size - kSizedFrom) {
    error = "the file is shorter than its header says";
    return std::nullopt;
  }
  // From here on only the bytes the header counts are read.
  const uint8_t* form = data + kSizedFrom;
  const auto formSize = static_cast<size_t>(sized);
  if (formSize < kCommonHeadSize - kSizedFrom) {
    error = "the file's header is cut short";
    return std::nullopt;
  }
  ChunkFile file;
  const int32_t magic = getBig(form);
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
  file.pluginId = getBig(form + 8);
  file.pluginVersion = getBig(form + 12);
  file.count = getBig(form + 16);

  const size_t sizeField = chunkSizeOffset(file.kind) - kSizedFrom;
  if (formSize < sizeField + 4) {
    error = "the file's header is cut short";
    return std::nullopt;
  }
  if (file.kind == ChunkFileKind::kProgram) {
    const auto* name = reinterpret_cast<const char*>(form + kCommonHeadSize - kSizedFrom);
    file.programName.assign(name, std::find(name, name + kProgramNameSize, '\0'));
  }
  const int32_t chunkSize = getBig(form + sizeField);
  const size_t available = formSize - sizeField - 4;
  if (chunkSize < 0 || static_cast<size_t>(chunkSize) > available) {
    error = "the file's chunk (" + std::to_string(chunkSize) + " bytes) does not fit in the file";
    return std::nullopt;
  }
  const uint8_t* chunk = form + sizeField + 4;
  file.chunk.assign(chunk, chunk + chunkSize);
  return file;
}
