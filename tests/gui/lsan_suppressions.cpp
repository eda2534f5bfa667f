// Fontconfig keeps caches for the life of the process and never frees them;
// cairo's text drawing reaches them.  They are not leaks of ours.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
