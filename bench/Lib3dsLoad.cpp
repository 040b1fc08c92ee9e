// lib3ds-load FILE: reads one 3DS file with lib3ds and ends, the load-only peer of
// velmora-meshinfo's whole process (tools/bench-meshinfo.sh). Status 1 when lib3ds cannot read
// the file, 2 on a usage error.
#include <lib3ds/file.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.3ds\n", argv[0]);
    return 2;
  }
  Lib3dsFile* file = lib3ds_file_load(argv[1]);
  if (file == nullptr) return 1;
  lib3ds_file_free(file);
  return 0;
}
