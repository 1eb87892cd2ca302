// The reference line for one refresh's picture work, written as plainly as it can be:
// TurboJPEG decodes the month picture straight into the pixel rows of a BMP file, the box
// is painted into those rows, and the whole file goes out in one write over the existing
// one. Nothing else happens: no surface, no temporary file, no rename.
//
//   floor [--rename | --rename-fsync] IN.jpg OUT.bmp X1 Y1 X2 Y2
//
// --rename writes a new file beside OUT and renames it over OUT instead, so that the
// cost of truncating the old file can be told apart; --rename-fsync also flushes the new
// file and the folder to the disk before and after the rename, as a file replaced whole
// and durably is.
#include <fcntl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const char* detail) {
  std::fprintf(stderr, "floor: %s: %s\n", what, detail);
  std::exit(1);
}

void put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  bool rename = false, sync = false;
  if (argc == 8 && std::strcmp(argv[1], "--rename") == 0) rename = true;
  if (argc == 8 && std::strcmp(argv[1], "--rename-fsync") == 0) rename = sync = true;
  if (rename) {
    --argc;
    ++argv;
  }
  if (argc != 7) fail("usage", "floor [--rename | --rename-fsync] IN.jpg OUT.bmp X1 Y1 X2 Y2");
  const char* in = argv[1];
  const char* out = argv[2];
  const int x1 = std::atoi(argv[3]), y1 = std::atoi(argv[4]);
  const int x2 = std::atoi(argv[5]), y2 = std::atoi(argv[6]);

  const int ifd = open(in, O_RDONLY);
  if (ifd < 0) fail(in, std::strerror(errno));
  struct stat st {};
  if (fstat(ifd, &st) != 0) fail(in, std::strerror(errno));
  std::vector<unsigned char> jpeg(static_cast<std::size_t>(st.st_size));
  if (read(ifd, jpeg.data(), jpeg.size()) != static_cast<ssize_t>(jpeg.size())) fail(in, "short read");
  close(ifd);

  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h,
                          &subsamp, &colorspace) != 0)
    fail(in, tjGetErrorStr2(tj));

  // BMP rows are bottom-up BGR padded to four bytes, which TurboJPEG writes directly.
  const std::size_t pitch = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  const std::size_t pixels = pitch * static_cast<std::size_t>(h);
  const std::size_t header = 54;
  std::vector<unsigned char> file(header + pixels);
  unsigned char* rows = file.data() + header;
  if (tjDecompress2(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), rows, w,
                    static_cast<int>(pitch), h, TJPF_BGR, TJFLAG_BOTTOMUP) != 0)
    fail(in, tjGetErrorStr2(tj));
  tjDestroy(tj);

  // The box: a red frame two pixels wide whose outer edge is [x1..x2] x [y1..y2].
  auto paint = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = rows + pitch * static_cast<std::size_t>(h - 1 - y) + 3 * static_cast<std::size_t>(x);
    p[0] = 0;
    p[1] = 0;
    p[2] = 255;
  };
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (x - x1 < 2 || x2 - x < 2 || y - y1 < 2 || y2 - y < 2) paint(x, y);

  unsigned char* hd = file.data();
  hd[0] = 'B';
  hd[1] = 'M';
  put32(hd + 2, static_cast<std::uint32_t>(file.size()));
  put32(hd + 10, static_cast<std::uint32_t>(header));
  put32(hd + 14, 40);
  put32(hd + 18, static_cast<std::uint32_t>(w));
  put32(hd + 22, static_cast<std::uint32_t>(h));
  put16(hd + 26, 1);
  put16(hd + 28, 24);
  put32(hd + 34, static_cast<std::uint32_t>(pixels));
  put32(hd + 38, 2835);
  put32(hd + 42, 2835);

  const std::string target = out;
  const std::string written = rename ? target + ".new" : target;
  const int ofd = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (ofd < 0) fail(written.c_str(), std::strerror(errno));
  if (write(ofd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) fail(out, "short write");
  if (sync && fsync(ofd) != 0) fail(written.c_str(), std::strerror(errno));
  if (close(ofd) != 0) fail(written.c_str(), std::strerror(errno));
  if (rename) {
    if (std::rename(written.c_str(), out) != 0) fail(out, std::strerror(errno));
    if (sync) {
      const auto slash = target.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
      const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      if (dfd < 0 || fsync(dfd) != 0) fail(folder.c_str(), std::strerror(errno));
      close(dfd);
    }
  }
  return 0;
}
