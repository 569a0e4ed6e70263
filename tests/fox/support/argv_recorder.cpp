// Writes its arguments (without the program name), one per line, to the file named by
// ARGV_RECORD_FILE: the external program of the tests that start one.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  const char *path = getenv("ARGV_RECORD_FILE");
  if (!path)
    return 2;
  const char *tmp = getenv("ARGV_RECORD_TMP");
  FILE *f = fopen(tmp ? tmp : path, "w");
  if (!f)
    return 3;
  for (int i = 1; i < argc; i++)
    fprintf(f, "%s\n", argv[i]);
  fclose(f);
  // Appears complete or not at all.
  if (tmp && rename(tmp, path) != 0)
    return 4;
  return 0;
}
