/* The floor: a program that makes the system calls of a dialogue and does no
   other work. Each pass reads its answer lines (ended by CR, a LF after the
   CR skipped) through a 128-byte input buffer, then puts its share of output
   bytes through a 128-byte output buffer, written out only when full and at
   the end.

   usage: floor PASSES LINES_PER_PASS BYTES_PER_PASS */
#include <string.h>
#include <unistd.h>

static char input[128];
static long inputPosition, inputCount;
static int lineFeedMayFollow;
static char output[128];
static long outputWaiting;
static char passBytes[4096]; /* what the bytes are does not matter */

/* A non-negative decimal argument, or -1. */
static long Number(const char* text) {
  long value = 0;
  if (*text == '\0') return -1;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9' || value > 100000000) return -1;
    value = value * 10 + (*text - '0');
  }
  return value;
}

static int Refill(void) {
  inputCount = read(0, input, sizeof input);
  inputPosition = 0;
  if (inputCount > 0) return 1;
  inputCount = 0;
  return 0;
}

static void SkipLine(void) {
  if (lineFeedMayFollow && (inputPosition < inputCount || Refill()) && input[inputPosition] == '\n') ++inputPosition;
  lineFeedMayFollow = 0;
  for (;;) {
    if (inputPosition == inputCount && !Refill()) return;
    const char* end = memchr(input + inputPosition, '\r', (size_t)(inputCount - inputPosition));
    if (end != NULL) {
      inputPosition = end - input + 1;
      lineFeedMayFollow = 1;
      return;
    }
    inputPosition = inputCount;
  }
}

static int Put(const char* bytes, long count) {
  while (count > 0) {
    long part = sizeof output - outputWaiting;
    if (part > count) part = count;
    memcpy(output + outputWaiting, bytes, (size_t)part);
    outputWaiting += part;
    bytes += part;
    count -= part;
    if (outputWaiting == sizeof output) {
      if (write(1, output, sizeof output) != (long)sizeof output) return 0;
      outputWaiting = 0;
    }
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const long passes = Number(argv[1]);
  const long linesPerPass = Number(argv[2]);
  const long bytesPerPass = Number(argv[3]);
  if (passes < 0 || linesPerPass < 0 || bytesPerPass < 0 || bytesPerPass > (long)sizeof passBytes) return 2;
  for (long pass = 0; pass < passes; ++pass) {
    for (long line = 0; line < linesPerPass; ++line) SkipLine();
    if (!Put(passBytes, bytesPerPass)) return 1;
  }
  if (outputWaiting > 0 && write(1, output, (size_t)outputWaiting) != outputWaiting) return 1;
  return 0;
}
