/* The floor a pane's listing is measured against: a plain single-threaded C program that
 * does what any listing with sizes and dates must do at least. readdir, one fstatat per
 * entry, a sort by name, and one formatted line per entry (name, size, date, time, type),
 * the lines kept in memory as a list control keeps them.
 *
 *   listing_floor DIR [REPEAT]   lists DIR REPEAT times (1), prints the number of lines
 *
 * Built as a program, and into listing_floor_bench with LISTING_FLOOR_NO_MAIN, where
 * listing_floor_run() is timed beside the pane's listing in the same process. */
#include "listing_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

struct floor_entry {
  char *name;
  off_t size;
  time_t mtime;
  mode_t mode;
};

static int by_name(const void *a, const void *b) {
  return strcmp(((const struct floor_entry *)a)->name, ((const struct floor_entry *)b)->name);
}

static char *format_line(const struct floor_entry *entry) {
  struct tm when;
  localtime_r(&entry->mtime, &when);
  char line[512];
  const int length =
      snprintf(line, sizeof line, "%-12s %10lld %02d.%02d.%02d %02d:%02d:%02d %s", entry->name,
               (long long)entry->size, when.tm_mday, when.tm_mon + 1, when.tm_year % 100,
               when.tm_hour, when.tm_min, when.tm_sec, S_ISDIR(entry->mode) ? "d" : "-");
  char *copy = malloc((size_t)length + 1);
  if (copy != NULL) memcpy(copy, line, (size_t)length + 1);
  return copy;
}

size_t listing_floor_run(const char *path) {
  DIR *dir = opendir(path);
  if (dir == NULL) return 0;
  const int fd = dirfd(dir);
  size_t count = 0, capacity = 1024;
  struct floor_entry *entries = malloc(capacity * sizeof *entries);
  struct dirent *found;
  while (entries != NULL && (found = readdir(dir)) != NULL) {
    struct stat info;
    if (fstatat(fd, found->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (count == capacity) {
      capacity *= 2;
      struct floor_entry *grown = realloc(entries, capacity * sizeof *entries);
      if (grown == NULL) break;
      entries = grown;
    }
    entries[count].name = strdup(found->d_name);
    entries[count].size = info.st_size;
    entries[count].mtime = info.st_mtime;
    entries[count].mode = info.st_mode;
    ++count;
  }
  closedir(dir);
  if (entries == NULL) return 0;
  qsort(entries, count, sizeof *entries, by_name);
  char **lines = malloc((count + 1) * sizeof *lines);
  for (size_t i = 0; lines != NULL && i < count; ++i) lines[i] = format_line(&entries[i]);
  for (size_t i = 0; i < count; ++i) {
    if (lines != NULL) free(lines[i]);
    free(entries[i].name);
  }
  free(lines);
  free(entries);
  return count;
}

#ifndef LISTING_FLOOR_NO_MAIN
int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: listing_floor DIR [REPEAT]\n");
    return 2;
  }
  tzset();
  const long repeat = argc > 2 ? strtol(argv[2], NULL, 10) : 1;
  size_t lines = 0;
  for (long i = 0; i < repeat; ++i) lines = listing_floor_run(argv[1]);
  printf("%zu\n", lines);
  return lines > 0 ? 0 : 1;
}
#endif
