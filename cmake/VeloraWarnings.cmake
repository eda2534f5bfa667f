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
endif()
if(VELORA_WERROR)
  add_compile_options(-Werror)
endif()
