// cairo is built without frame pointers, so the full unwinder is needed to
// see that a block it keeps for an X display comes from a paint (see
// tests/support/library_lsan_suppressions.cpp).
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
