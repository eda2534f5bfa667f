// VST 2.4 program and bank files in their chunk form, as hosts exchange
// them (.fxp, .fxb): a 'CcnK' header in big-endian order around the
// plug-in's opaque chunk.
//
//   offset  program file ('FPCh')        bank file ('FBCh')
//   0       'CcnK'                        'CcnK'
//   4       bytes that follow this field  bytes that follow this field
//   8       'FPCh'                        'FBCh'
//   12      format version (1)            format version (1)
//   16      plug-in unique ID             plug-in unique ID
//   20      plug-in version               plug-in version
//   24      parameter count               program count
//   28      program name (28 bytes)       128 reserved bytes
//   56/156  chunk size                    chunk size
//   60/160  chunk                         chunk
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ChunkFileKind { kProgram, kBank };

struct ChunkFile {
  ChunkFileKind kind = ChunkFileKind::kBank;
  int32_t pluginId = 0;
  int32_t pluginVersion = 0;
  int32_t count = 0;        // parameters of a program file, programs of a bank file
  std::string programName;  // program files only; at most 27 characters are kept
  std::vector<uint8_t> chunk;
};

std::vector<uint8_t> writeChunkFile(const ChunkFile& file);

// Nothing, with the reason in error, for bytes that are not a whole program
// or bank file in chunk form.  Every length in the file is checked against
// the bytes given; nothing past them is read.
std::optional<ChunkFile> readChunkFile(const uint8_t* data, size_t size, std::string& error);

// "program file" or "bank file".
const char* chunkFileKindText(ChunkFileKind kind);
