// A stored preset or bank (files, preference values), any bytes.  The
// first byte chooses the reader and the byte-order flag; the rest is the
// stored data.
#include "tests/fuzz/fuzz_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 20) return 0;
  const bool bank = data[0] & 1;
  const bool invert = data[0] & 2;
  // An exact-size copy, so that AddressSanitizer sees any read past the end.
  std::vector<uint8_t> stored(data + 1, data + size);
  const fuzz::State before = fuzz::State::now();
  CPresetSystemEditor& e = fuzz::editor();
  const auto result = bank ? e.applyStoredBank(stored.data(), stored.size(), invert)
                           : e.applyStoredPreset(stored.data(), stored.size(), invert);
  fuzz::checkAfter(before, result == CPresetSystemEditor::StoredResult::kApplied);
  return 0;
}
