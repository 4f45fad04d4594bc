// A camera's preview, drawn by the library into a window through an X connection of its own, which a
// thread of the drawer's own alone uses: no caller waits for the X server. The X errors of the drawing
// come back on that connection alone: the process's X error handler, and with it the host's, is never used
// nor touched, and a window that is gone ends only the drawing into it.
#pragma once

#include "PreviewWindow.h"

#include <gst/gst.h>
#include <gst/video/video.h>
#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace corvane {

class PreviewDrawer {
 public:
  // why: what ended the preview, for the user.
  using Lost = std::function<void(std::uintptr_t window, const std::string& why)>;

  // Draws the frames that reach the application sink. scaler is where they enter their scaling, which
  // they pass only while the drawer has a window to draw them in; scale is the caps filter before the
  // sink: the drawer sets it to the size and the pixels of that window. lost is called once for each
  // window that the drawing into ends (the X server gone included) while it is still the one asked for,
  // on the drawer's thread and under its lock: it may not call DrawInto, nor wait for the drawer, nor
  // tell the user. Made before the sink's graph runs, ended after it stopped.
  static std::unique_ptr<PreviewDrawer> Start(GstElement* scaler, GstElement* scale, GstElement* sink, Lost lost);
  PreviewDrawer(const PreviewDrawer&) = delete;
  PreviewDrawer& operator=(const PreviewDrawer&) = delete;
  // Nothing is drawn nor told once this returns, at once also while the X server answers nothing.
  ~PreviewDrawer();

  // The frames from now on go into this window of the display so named (empty: the one DISPLAY names),
  // 0 for none, or with fullScreen over the whole screen of that window. Returns at once: the drawer
  // looks the window up on its own thread. A frame under way into the window before may still reach it.
  void DrawInto(const std::string& display, std::uintptr_t window, bool fullScreen);

 private:
  struct Wish {
    std::string display;
    std::uintptr_t window = 0;
    bool fullScreen = false;
    unsigned serial = 0;  // counts the calls, so that an end is laid at its own window's door
  };

  // The value each of a colour's 256 levels takes in a pixel, in its place: red, green, blue.
  using Palette = std::array<std::array<std::uint32_t, 256>, 3>;
  // The levels of one colour that pixels show: the value of each (0 to 65535) and its bits in a pixel.
  using Shown = std::vector<std::pair<int, std::uint32_t>>;

  struct Target {
    xcb_window_t window = 0;
    const xcb_screen_t* screen = nullptr;
    WindowSize size{};
    GstVideoFormat format = GST_VIDEO_FORMAT_UNKNOWN;  // of the frames the window takes
    std::uint8_t depth = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t scanlinePad = 0;
    // Where the server's pixels are in no layout of the framework's (a colour map for each colour, fewer
    // than 15 bits a pixel), frames come as BGRx and each pixel is made through this.
    std::shared_ptr<const Palette> palette;
  };

  PreviewDrawer(GstElement* scaler, GstElement* scale, GstElement* sink, Lost lost);
  void Run();
  void Wait();
  void PassOnEvents();
  void Follow(const Wish& wish);
  std::string Connect(const Wish& wish);
  void Disconnect();
  std::optional<Target> Look(xcb_window_t window, std::string& why);
  bool Aim(const Target& target);
  const char* FindPixels(Target& target, const xcb_visualtype_t& visual, xcb_colormap_t colourMap);
  std::shared_ptr<const Palette> FindPalette(const xcb_visualtype_t& visual, xcb_colormap_t colourMap);
  std::array<Shown, 3> Allocate(xcb_colormap_t colourMap, const std::uint32_t (&masks)[3],
                                const std::uint32_t (&steps)[3]);
  void Draw(GstSample* sample);
  void Convert(const GstVideoFrame& frame, std::size_t rowBytes);
  bool PutShared(const std::uint8_t* pixels, std::size_t stride, int width, int height, std::size_t rowBytes,
                 xcb_generic_error_t*& error);
  xcb_generic_error_t* PutPlain(const std::uint8_t* pixels, std::size_t stride, int width, int height,
                                std::size_t rowBytes);
  bool Share(std::size_t bytes);
  void Unshare();
  void End(const std::string& why);
  void FrameArrived();

  GstPad* entry_;  // where the frames enter their scaling
  gulong letThrough_ = 0;
  GstElement* scale_;
  GstElement* sink_;
  Lost lost_;
  int wake_;  // an event counter that wakes the drawer's thread
  std::atomic<bool> drawing_ = false;  // read by the streaming thread, for each frame

  // Kept by the drawer's thread alone; connection_ is also read as the drawer ends, and changed under the
  // lock.
  xcb_connection_t* connection_ = nullptr;
  std::string connectedTo_;
  Wish followed_;
  Target target_;
  std::unique_ptr<FullScreenWindow> fullScreen_;
  xcb_gcontext_t gc_ = 0;
  // Each colour map the drawer allocated its levels in, and the palette they make (null: too few).
  std::map<xcb_colormap_t, std::shared_ptr<const Palette>> palettes_;
  bool sharing_ = false;  // frames go through memory shared with the server (MIT-SHM)
  std::uint32_t segment_ = 0;
  std::uint8_t* shared_ = nullptr;
  std::size_t sharedBytes_ = 0;
  std::vector<std::uint8_t> converted_;

  std::mutex lock_;
  Wish wish_;
  unsigned told_ = 0;  // the serial of the wish whose end was told
  bool frameWaiting_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace corvane
