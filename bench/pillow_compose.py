"""One refresh's picture work done with Pillow, for comparison with compose:
decode the month picture, draw the two-pixel red box, save a 24-bit BMP.

    python3 pillow_compose.py IN.jpg OUT.bmp X1 Y1 X2 Y2
"""
import sys

from PIL import Image, ImageDraw


def main():
    src, dst = sys.argv[1], sys.argv[2]
    x1, y1, x2, y2 = (int(v) for v in sys.argv[3:7])
    with Image.open(src) as im:
        im = im.convert("RGB")
        ImageDraw.Draw(im).rectangle((x1, y1, x2, y2), outline=(255, 0, 0), width=2)
        im.save(dst, "BMP")


if __name__ == "__main__":
    main()
