/* The floor a pane's listing is measured against: a plain single-threaded C program that
 * does what any listing with sizes and dates must do at least. readdir, one fstatat per
 * entry, a sort by name, and one formatted line per entry (name, size, date, time, type),
 * the lines kept in memory as a list control keeps them.
 * Its second form also reads each entry's user.DOSATTRIB, once, the least a listing that
 * shows hidden and system bits kept there must do beyond the first; so the two figures
 * tell what the attribute rule itself costs apart from what the pane adds to it.
 *
 *   listing_floor DIR [REPEAT] [-a]   lists DIR REPEAT times (1), prints the number of lines;
 *                                     -a: the form with the stored attributes
 *
 * Built as a program, and into listing_floor_bench with LISTING_FLOOR_NO_MAIN, where
 * listing_floor_run() is timed beside the pane's listing in the same process. */
#include "listing_floor.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

struct floor_entry {
  char *name;
  off_t size;
  time_t mtime;
  mode_t mode;
  unsigned attr; /* the stored DOS attribute word, 0 without one */
};

/* getxattrat (Linux 6.13) reads relative to the open directory, as fstatat looks up; the
 * floor takes the cheapest way the kernel offers, and a path where it has none. */
#if defined(__x86_64__) || defined(__aarch64__)
#define FLOOR_GETXATTRAT 464
struct floor_xattr_args {
  uint64_t value;
  uint32_t size;
  uint32_t flags;
};
#endif

static ssize_t read_stored(int fd, const char *dir, const char *name, char *value, size_t size) {
#ifdef FLOOR_GETXATTRAT
  struct floor_xattr_args args = {(uintptr_t)value, (uint32_t)size, 0};
  const long length = syscall(FLOOR_GETXATTRAT, fd, name, 0, "user.DOSATTRIB", &args, sizeof args);
  if (length >= 0 || errno != ENOSYS) return length;
#endif
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", dir, name);
  return getxattr(path, "user.DOSATTRIB", value, size);
}

/* Only the text form "0xNN"; what a blob holds would cost no more lookups. */
static unsigned stored_word(int fd, const char *dir, const char *name) {
  char value[512];
  const ssize_t length = read_stored(fd, dir, name, value, sizeof value - 1);
  if (length < 3 || value[0] != '0' || value[1] != 'x') return 0;
  value[length] = '\0';
  return (unsigned)strtoul(value + 2, NULL, 16);
}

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

static size_t run(const char *path, int with_attributes) {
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
    entries[count].attr = with_attributes ? stored_word(fd, path, found->d_name) : 0;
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

size_t listing_floor_run(const char *path) { return run(path, 0); }

size_t listing_floor_run_attributes(const char *path) { return run(path, 1); }

#ifndef LISTING_FLOOR_NO_MAIN
int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: listing_floor DIR [REPEAT] [-a]\n");
    return 2;
  }
  tzset();
  const long repeat = argc > 2 ? strtol(argv[2], NULL, 10) : 1;
  size_t lines = 0;
  const int with_attributes = argc > 3 && strcmp(argv[3], "-a") == 0;
  for (long i = 0; i < repeat; ++i) lines = run(argv[1], with_attributes);
  printf("%zu\n", lines);
  return lines > 0 ? 0 : 1;
}
#endif
