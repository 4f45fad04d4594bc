// The sizes a camera's frames may take, and the window of the library's own that shows a preview full screen.
#pragma once

#include <xcb/xcb.h>

namespace corvane {

struct WindowSize {
  int width;
  int height;
  bool operator==(const WindowSize&) const = default;
};

// The largest frame side a camera delivers; larger sizes are refused rather than allocated.
inline constexpr int kMaxFrameSide = 4096;

inline bool IsFrameSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

// A window of the library's own over the whole screen, made on the preview drawer's X connection and
// used on its thread alone, the one that may wait for the X server. The host sees no window of its own
// then; key and button presses on this one go on to the owner window, so that the host can end the full
// screen on a key or a click.
class FullScreenWindow {
 public:
  FullScreenWindow(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_window_t owner);
  FullScreenWindow(const FullScreenWindow&) = delete;
  FullScreenWindow& operator=(const FullScreenWindow&) = delete;
  // The window goes from the screen as soon as the server reads the request.
  ~FullScreenWindow();

  xcb_window_t Id() const { return window_; }
  xcb_window_t Owner() const { return owner_; }

  // An event that came on the connection: a press on this window is sent on to the owner.
  void PassOn(const xcb_generic_event_t& event);

 private:
  xcb_connection_t* connection_;
  xcb_window_t owner_;
  xcb_window_t window_;
};

}  // namespace corvane
