/* Reads what a window shows on the screen: prints how many distinct colours its client area
 * holds (a window the program has not painted yet shows one: its background, or nothing) and
 * optionally writes the picture as a binary PPM file, for a person to look at.
 * Usage: window_shot WINDOW-ID [FILE.ppm]   (WINDOW-ID decimal, as xdotool prints it).
 * Exit status 0 when the window could be read. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Colours seen so far, at most a few: a painted window has many, an unpainted one one. */
enum { kEnough = 16 };

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "Aufruf: window_shot FENSTER-ID [DATEI.ppm]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "window_shot: keine Verbindung zum X-Server\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[1], NULL, 10);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    fprintf(stderr, "window_shot: Fenster %s ist nicht sichtbar\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                            (unsigned)attributes.height, AllPlanes, ZPixmap);
  if (image == NULL) {
    fprintf(stderr, "window_shot: Fenster %s kann nicht gelesen werden\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  unsigned long seen[kEnough];
  int colours = 0;
  FILE* out = argc == 3 ? fopen(argv[2], "wb") : NULL;
  if (out != NULL) fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      int known = 0;
      for (int i = 0; i < colours && !known; ++i) known = seen[i] == pixel;
      if (!known && colours < kEnough) seen[colours++] = pixel;
      if (out != NULL) {
        const unsigned char rgb[3] = {(unsigned char)((pixel & image->red_mask) >> 16),
                                      (unsigned char)((pixel & image->green_mask) >> 8),
                                      (unsigned char)(pixel & image->blue_mask)};
        fwrite(rgb, 1, 3, out);
      }
    }
  }
  if (out != NULL) fclose(out);
  printf("%d\n", colours);
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
