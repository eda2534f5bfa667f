# Warnings everywhere; -Werror in CI builds.  The DSP depends on the stated
# order of floating-point operations, so contraction into FMA and fast-math
# are off for every target.
add_compile_options(
  -Wall -Wextra -Wnon-virtual-dtor -Wcast-align -Wunused
  -Woverloaded-virtual -Wdouble-promotion -Wformat=2
  -Wimplicit-fallthrough
  -ffp-contract=off -fno-fast-math -msse2)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wshadow=compatible-local -Wduplicated-cond -Wlogical-op)
  # g++ 12's straight-line vectorizer drops a double's round trip through
  # float when two channels' recursions sit side by side (the locate
  # filter's single-precision state came out unrounded at -O2 and -O3); the
  # rounding is part of the filters' arithmetic, so that pass stays off.
  add_compile_options(-fno-tree-slp-vectorize)
endif()
if(VELORA_WERROR)
  add_compile_options(-Werror)
endif()
