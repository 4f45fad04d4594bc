#include "PreviewWindow.h"

#include <cstdint>

namespace corvane {

FullScreenWindow::FullScreenWindow(xcb_connection_t* connection, const xcb_screen_t& screen, xcb_window_t owner)
    : connection_(connection), owner_(owner), window_(xcb_generate_id(connection)) {
  // Black until the first frame; placed by nobody but us, as no window manager may be running.
  const std::uint32_t values[] = {screen.black_pixel, 1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.root, 0, 0, screen.width_in_pixels,
                    screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(connection_, window_);
}

FullScreenWindow::~FullScreenWindow() {
  xcb_destroy_window(connection_, window_);
  xcb_flush(connection_);
}

// The error of a send to an owner that is gone comes back as an event too, and is passed over.
void FullScreenWindow::PassOn(const xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_BUTTON_PRESS) return;
  // A button press is laid out as a key press.
  xcb_key_press_event_t press = reinterpret_cast<const xcb_key_press_event_t&>(event);
  if (press.event != window_) return;
  press.response_type = type;
  press.event = owner_;
  press.child = XCB_NONE;
  xcb_send_event(connection_, 0, owner_, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_BUTTON_PRESS,
                 reinterpret_cast<const char*>(&press));
  xcb_flush(connection_);
}

}  // namespace corvane
