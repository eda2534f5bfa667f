// Writes the fuzz targets' seed corpora: well-formed chunks and stored
// buffers of every form, in both byte orders.
//   fuzz_seeds <chunk corpus> <stored-buffer corpus> <preferences corpus> <VST file corpus>
#include <cstdio>
#include <string>

#include "host/vst_chunk_file.h"
#include "tests/fuzz/fuzz_effect.h"
#include "platform/preferences.h"
#include "tests/support/stored_layout.h"

namespace {

// Returns false if the file can't be opened, the write is short or closing fails; ok is taken
// before fclose, so the file is closed on every path after it opens.
bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Prepends the byte that the stored-buffer target reads as its selector.
std::vector<uint8_t> withSelector(uint8_t selector, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out{selector};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count prints the usage and exits with 2, which keeps it apart from the exit
  // code 1 used when writing fails.
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s CHUNK_DIR STORED_DIR PREFERENCES_DIR VST_FILE_DIR\n",
                 argv[0]);
    return 2;
  }
  const std::string chunks = std::string(argv[1]) + "/";
  const std::string buffers = std::string(argv[2]) + "/";
  // The preferences argument names a folder handed to Preferences itself, so unlike the three
  // corpus folders it gets no trailing slash.
  const std::string preferences = std::string(argv[3]);
  const std::string vstFiles = std::string(argv[4]) + "/";
  // Creating the effect also points XDG_CONFIG_HOME at a private temporary folder.
  Plugin& fx = fuzz::effect();
  const uint32_t id = static_cast<uint32_t>(fx.getUniqueID());
  // Deterministic values for program p and value i, e.g. p = 2, i = 3 gives 17 % 100 / 100 = 0.17;
  // all of them lie in 0..0.99, inside the 0..1 range the fuzz checks demand.
  const auto value = [](int p, int i) { return static_cast<float>((p * 7 + i) % 100) / 100.0f; };
  // A current program other than 0 is selected before the chunk is taken.
  fx.setPresetNo(3);

  void* data = nullptr;
  const VstInt32 size = fx.getChunk(&data);
  const uint8_t* raw = static_cast<const uint8_t*>(data);
  // The chunk is copied at once into a vector, before any further call on the effect.
  std::vector<uint8_t> chunk(raw, raw + size);
  std::vector<uint8_t> reversedChunk = chunk;
  // The same chunk with its byte order reversed, for the other-endian reading path.
  stored::reverseChunk(reversedChunk);
  std::vector<uint8_t> oldChunk = stored::oldChunk(id, 21, 4, 94, value);

  const std::vector<uint8_t> preset = fuzz::editor().PresetToBuffer();
  const std::vector<uint8_t> bank = fuzz::editor().BankToBuffer();
  std::vector<uint8_t> reversedPreset = preset;
  stored::reverseBuffer(reversedPreset);
  // Selector bit 0 picks the bank reader, bit 1 the endian-reversed flag.
  bool ok = write(chunks + "chunk", chunk) && write(chunks + "chunk-reversed", reversedChunk) &&
            write(chunks + "chunk-v1", oldChunk) &&
            write(buffers + "preset", withSelector(0, preset)) &&
            write(buffers + "preset-reversed", withSelector(0, reversedPreset)) &&
            write(buffers + "preset-marked-reversed", withSelector(2, reversedPreset)) &&
            write(buffers + "bank", withSelector(1, bank)) &&
            write(buffers + "preset-old", withSelector(0, stored::oldBuffer(id, 33, 1, 72, value))) &&
            write(buffers + "bank-old", withSelector(1, stored::oldBuffer(id, 55, 21, 94, value)));
  // The bank and program files velora-host writes around the chunk.
  for (ChunkFileKind kind : {ChunkFileKind::kBank, ChunkFileKind::kProgram}) {
    ChunkFile file{kind, static_cast<int32_t>(id), 2040, kind == ChunkFileKind::kBank ? 1 : 94,
                   "Bottom End", chunk};
    // Each file is named by its kind's text and wraps the current chunk.
    ok = ok && write(vstFiles + chunkFileKindText(kind), writeChunkFile(file));
  }
  // A preferences file with every key the preset system and the engine read.
  {
    // Writes into the folder given on the command line, not into the private folder the effect
    // uses.
    Preferences prefs(ardenEdition().bundleId, preferences);
    prefs.setValue("DefaultBank", PreferenceData(bank.begin(), bank.end()));
    prefs.setValue("DefaultPreset", PreferenceData(reversedPreset.begin(), reversedPreset.end()));
    const std::vector<uint8_t> oldPreset = stored::oldBuffer(id, 33, 1, 72, value);
    prefs.setValue("MemoAPreset", PreferenceData(oldPreset.begin(), oldPreset.end()));
    prefs.setValue("MemoBPreset", PreferenceData(preset.begin(), preset.end()));
    prefs.setValue("CurrDir", std::string("/home/user/Vantor presets/"));
    prefs.setValue("CurrBank", std::string("Mixing \xe9t\xe9.vtb"));
    prefs.setValue("CurrPreset", std::string("Vocal.vtp"));
    prefs.setValue("latencycomp", int32_t{1});
    prefs.setValue("spancolor", 0.40625f);
    // The result of synchronize joins ok, so failing to write this file fails the run.
    ok = ok && prefs.synchronize();
  }
  if (!ok) std::fprintf(stderr, "could not write the seeds\n");
  return ok ? 0 : 1;
}
