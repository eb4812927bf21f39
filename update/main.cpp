// tovra_update: applies a signed release to the installation folder.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "version") == 0) {
    std::puts("{\"ok\":true,\"command\":\"version\"}");
    return 0;
  }
  std::fputs("usage: tovra_update plan|stage|apply|resume --state-dir DIR|version\n", stderr);
  return 2;
}
