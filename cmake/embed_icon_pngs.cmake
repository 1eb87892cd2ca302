# Run as a script (cmake -DOUTPUT=file.cpp -DPNGS=a.png;b.png -P embed_icon_pngs.cmake):
# writes a C++ source that holds the PNG files' bytes as x11::kIconPngs, a list of
# {data, size} in the order given.
set(body "// Made by the build from the rendered icons; not to be edited.\n#include <cstddef>\n\nnamespace x11 {\nnamespace {\n")
set(table "")
set(index 0)
foreach(png IN LISTS PNGS)
  file(READ ${png} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char png${index}[] = {\n  ${bytes}\n};\n")
  string(APPEND table "    {png${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nstruct EmbeddedPng {\n  const unsigned char* data;\n  std::size_t size;\n};\n")
string(APPEND body "extern const EmbeddedPng kIconPngs[] = {\n${table}};\nextern const std::size_t kIconPngCount = ${index};\n\n}  // namespace x11\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
