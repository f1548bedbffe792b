/* Asks a top-level window to close the way a window manager does when the user presses
 * Alt+F4: a WM_DELETE_WINDOW client message. The test display runs no window manager, so
 * nobody else would turn the key into that request.
 * Usage: close_window WINDOW-ID (decimal, as xdotool prints it). Exit status 0 when sent. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "Aufruf: close_window FENSTER-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "close_window: keine Verbindung zum X-Server\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[1], NULL, 10);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
