#!/usr/bin/env bash
# Remakes the small JPEG files of the kinds a photo editor saves, each a 16 x 16 picture of
# four 8 x 8 squares: red, green (top), blue, white (bottom); gray.jpg has the grey levels
# 0x20, 0x60 (top), 0xA0, 0xE0 (bottom). The files are kept in the repository; this is how
# they were made (ImageMagick, cjpeg, and libjpeg for the two kinds neither tool writes).
#   progressive.jpg  RGB, progressive (cjpeg)
#   gray.jpg         one grey channel (cjpeg)
#   ycck-adobe.jpg   YCCK with the Adobe marker, inks stored inverted (ImageMagick)
#   cmyk-adobe.jpg   CMYK with the Adobe marker, inks stored inverted (libjpeg)
#   cmyk-plain.jpg   CMYK without the Adobe marker, inks stored as they are (libjpeg)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys
squares = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
greys = [0x20, 0x60, 0xA0, 0xE0]
rgb, grey = bytearray(), bytearray()
for y in range(16):
    for x in range(16):
        i = (y >= 8) * 2 + (x >= 8)
        rgb += bytes(squares[i])
        grey.append(greys[i])
open(sys.argv[1] + "/squares.ppm", "wb").write(b"P6\n16 16\n255\n" + rgb)
open(sys.argv[1] + "/greys.pgm", "wb").write(b"P5\n16 16\n255\n" + grey)
PY

cjpeg -quality 95 -sample 1x1 -progressive -outfile "$here/progressive.jpg" "$work/squares.ppm"
cjpeg -quality 95 -outfile "$here/gray.jpg" "$work/greys.pgm"
convert "$work/squares.ppm" -colorspace CMYK -quality 95 "$here/ycck-adobe.jpg"

cat >"$work/cmyk.c" <<'C'
#include <stdio.h>
#include <string.h>
#include <jpeglib.h>
/* cmyk adobe|plain FILE: the four squares as CMYK inks (0 = no ink). */
int main(int argc, char** argv) {
  static const unsigned char inks[4][4] = {
      {0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 0}};
  const int adobe = argc == 3 && strcmp(argv[1], "adobe") == 0;
  FILE* out = argc == 3 ? fopen(argv[2], "wb") : NULL;
  if (!out) return 1;
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = c.image_height = 16;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, JCS_CMYK);
  jpeg_set_quality(&c, 95, TRUE);
  c.write_Adobe_marker = adobe;
  c.write_JFIF_header = FALSE;
  jpeg_start_compress(&c, TRUE);
  unsigned char row[16 * 4];
  while (c.next_scanline < 16) {
    for (int x = 0; x < 16; ++x)
      for (int k = 0; k < 4; ++k) {
        const unsigned char ink = inks[(c.next_scanline >= 8) * 2 + (x >= 8)][k];
        row[4 * x + k] = adobe ? 255 - ink : ink;
      }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return fclose(out) != 0;
}
C
cc -o "$work/cmyk" "$work/cmyk.c" -ljpeg
"$work/cmyk" adobe "$here/cmyk-adobe.jpg"
"$work/cmyk" plain "$here/cmyk-plain.jpg"
