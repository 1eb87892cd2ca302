# Run as a script (cmake -DOUTPUT=header -DSTAMP=file -DSETTINGS=text -DFILES=a;b -P
# services_build_id.cmake): writes the header that gives the program and its services
# module the build's identity, x11::kServicesBuildId: the first 64 bits of a SHA-256 over
# the compiler's settings and the contents of the sources they are built from. The header
# is rewritten only when the identity changes, so that an unchanged build compiles nothing
# again.
set(digests "${SETTINGS}\n")
foreach(source IN LISTS FILES)
  file(SHA256 ${source} digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 identity "${digests}")
string(SUBSTRING "${identity}" 0 16 identity)
set(body "// Made by the build from its sources and settings; not to be edited.\n#pragma once\n\n#include <cstdint>\n\nnamespace x11 {\n\ninline constexpr std::uint64_t kServicesBuildId = 0x${identity}ULL;\n\n}  // namespace x11\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL body)
  file(WRITE ${OUTPUT}.tmp "${body}")
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
endif()
file(TOUCH ${STAMP})
