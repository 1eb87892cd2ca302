# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The -posix variants are
# used because their thread model provides std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TEVORIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TEVORIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEVORIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TEVORIN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TEVORIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static, so that an .exe runs on a bare Windows without the compiler's DLLs;
# each function in a section of its own, so that the linker leaves out what the program
# never calls (the C++ streams alone weigh over half a megabyte).
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")

# Built programs (the unit tests among them) run under Wine, in a prefix kept in the build
# tree and made on first use.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TEVORIN_WINE wine)
  if(TEVORIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
  endif()
endif()
