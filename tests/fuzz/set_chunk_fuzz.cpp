// The host's chunk, any bytes: version 2, version 1 or neither.
#include "tests/fuzz/fuzz_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const fuzz::State before = fuzz::State::now();
  // The host hands over a buffer of its own: copy so that nothing can
  // write into the fuzzer's data.
  std::vector<uint8_t> chunk(data, data + size);
  const VstInt32 result =
      fuzz::effect().setChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<VstInt32>(size));
  fuzz::check(result == 0 || result == -1, "setChunk answered neither 0 nor -1");
  fuzz::checkAfter(before, result == 0);
  return 0;
}
