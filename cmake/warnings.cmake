# The warnings our own code is built with, as the target tevorin_warnings: the program's
# build and the picture generator's build of its own (the cross build's) both use this.
#
# Warnings are errors only where asked for (the presets CI builds with): a newer compiler's
# new warning must not stop anyone else from building the source.
option(TEVORIN_WERROR "Treat compiler warnings as errors" OFF)
# GCC 12, optimising fully (the Release build), warns of overlapping copies inside
# std::string's operator+ where there are none (-Wrestrict).
add_library(tevorin_warnings INTERFACE)
target_compile_options(tevorin_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${TEVORIN_WERROR}>:-Werror>
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
