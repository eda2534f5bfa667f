// cairo 1.16 keeps a little bookkeeping of its shared-memory uploads to an
// X display (a few 32-byte blocks, however long the window was open) that
// it does not free when the display closes.  That is cairo's, not ours; the
// headless tests check our own drawing for leaks without any suppression.
// cairo is built without frame pointers, so the full unwinder is needed to
// see that such a block comes from a paint.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:cairo_paint\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
