/* See listing_floor.c. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Lists path once (readdir, fstatat, sort by name, one line per entry) and frees everything
 * again; the number of lines, 0 when the directory cannot be read. Call tzset() first. */
size_t listing_floor_run(const char *path);

/* listing_floor_run, also reading each entry's user.DOSATTRIB once. */
size_t listing_floor_run_attributes(const char *path);

#ifdef __cplusplus
}
#endif
