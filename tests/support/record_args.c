/* The helper program the launch tests start: it appends one record of how it was started to
 * the file named by FENRIK_RECORD_FILE: the argument count, the working directory and every
 * argument, each ended by a NUL byte, in one write. Then it sleeps FENRIK_HELPER_SLEEP_MS
 * milliseconds and, just before it exits, creates the file named by FENRIK_HELPER_CREATE.
 * Without the variables it does nothing of that. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int Append(char** buffer, size_t* size, size_t* used, const char* text) {
  const size_t length = strlen(text) + 1;
  if (*used + length > *size) {
    size_t grown = (*size + length) * 2;
    char* larger = realloc(*buffer, grown);
    if (larger == NULL) return 0;
    *buffer = larger;
    *size = grown;
  }
  memcpy(*buffer + *used, text, length);
  *used += length;
  return 1;
}

int main(int argc, char** argv) {
  const char* record = getenv("FENRIK_RECORD_FILE");
  if (record != NULL && record[0] != '\0') {
    char directory[4096];
    if (getcwd(directory, sizeof directory) == NULL) strcpy(directory, "?");
    char count[32];
    snprintf(count, sizeof count, "%d", argc);
    char* buffer = NULL;
    size_t size = 0;
    size_t used = 0;
    int ok = Append(&buffer, &size, &used, count) && Append(&buffer, &size, &used, directory);
    for (int i = 0; ok && i < argc; ++i) ok = Append(&buffer, &size, &used, argv[i]);
    const int file = open(record, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (!ok || file < 0 || write(file, buffer, used) != (ssize_t)used) return 3;
    close(file);
    free(buffer);
  }
  const char* sleep = getenv("FENRIK_HELPER_SLEEP_MS");
  if (sleep != NULL) {
    const long ms = strtol(sleep, NULL, 10);
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause, NULL);
  }
  const char* create = getenv("FENRIK_HELPER_CREATE");
  if (create != NULL && create[0] != '\0') {
    const int file = open(create, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return 4;
    close(file);
  }
  return 0;
}
