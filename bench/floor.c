/* The floor: a program that reads the same answers and writes as many bytes,
   in the same 128-byte blocks, doing no other work. */
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  char in[128];
  char out[128];
  long left = argc > 1 ? atol(argv[1]) : 0;
  for (int i = 0; i < 128; ++i) out[i] = 'x';
  while (read(0, in, sizeof in) > 0) {
  }
  while (left > 0) {
    long part = left < 128 ? left : 128;
    if (write(1, out, (size_t)part) != part) return 1;
    left -= part;
  }
  return 0;
}
