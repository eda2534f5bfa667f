// Memory the libraries below us keep for the life of the process, which a
// leak check at exit would otherwise blame on the tests: fontconfig's caches,
// which cairo's text drawing reaches, and the bookkeeping cairo 1.16 keeps of
// its shared-memory uploads to an X display (a few 32-byte blocks, however
// long a window was open), which it does not free when the display closes.
// Our own drawing is checked for leaks all the same.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:cairo_paint\n";
}
