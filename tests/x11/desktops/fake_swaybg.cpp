// A stand-in for swaybg in the tests, installed under that name: it reads the picture
// that "-i" names, as swaybg does once the compositor has told it the outputs, and then
// runs until it is ended. A picture it cannot read ends it at once with status 1, as
// swaybg ends.
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const char* picture = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-i") == 0) picture = argv[i + 1];
  }
  if (picture == nullptr) return 2;
  std::FILE* file = std::fopen(picture, "rb");
  if (file == nullptr) {
    std::perror(picture);
    return 1;
  }
  char piece[1 << 16];
  while (std::fread(piece, 1, sizeof piece, file) > 0) {
  }
  std::fclose(file);
  for (;;) ::pause();
}
