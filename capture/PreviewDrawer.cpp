#include "PreviewDrawer.h"

#include "DisplayConnection.h"

#include <gst/app/gstappsink.h>
#include <xcb/shm.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

// Every request that may fail is checked where it is made, so that its error comes back as the answer
// to it and none waits unread on the connection. A frame is drawn once the one before is done: the
// server has read the shared memory by then, and a slow server only makes the drawer skip frames. A
// drawer that waits for the server is woken by the end of its connection when it ends.

namespace corvane {
namespace {

constexpr const char* kGone = "its window is gone";
constexpr const char* kColours = "its window's colours cannot be drawn";
constexpr const char* kFewColours = "its window's colour map holds too few of the picture's colours";
constexpr const char* kNoDisplay = "no X display is set";
// A display on this machine answers a connection at once, one over a network within a second or so.
constexpr std::chrono::seconds kAnswersWithin{5};
// How much farther than half its colour's own step a level may lie from the nearest a colour map holds: a
// sixteenth of the way from dark to bright.
constexpr int kFarthestLevel = 65535 / 16;

bool IsWindowGone(const xcb_generic_error_t* error) {
  return error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE;
}

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
    for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
      for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
        if (visual.data->visual_id == id) return visual.data;
  return nullptr;
}

const xcb_screen_t* FindScreen(const xcb_setup_t* setup, xcb_window_t root) {
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
    if (screen.data->root == root) return screen.data;
  return nullptr;
}

// Each of a colour's 256 levels takes the bits of the nearest level pixels show of it. False where one lies
// too far from it: steps is the number of levels the colour's bits name, less one.
bool FindNearest(const std::vector<std::pair<int, std::uint32_t>>& shown, std::uint32_t steps,
                 std::array<std::uint32_t, 256>& bits) {
  const int farthest = 65535 / static_cast<int>(std::max(1u, steps)) / 2 + kFarthestLevel;
  for (int level = 0; level < 256; ++level) {
    int nearest = INT_MAX;
    for (const auto& [value, pixel] : shown) {
      const int off = std::abs(value - level * 257);
      if (off >= nearest) continue;
      nearest = off;
      bits[level] = pixel;
    }
    if (nearest > farthest) return false;
  }
  return true;
}

std::string NoWindow(const std::string& display, std::uintptr_t window) {
  char handle[32];
  std::snprintf(handle, sizeof handle, "%#jx", static_cast<std::uintmax_t>(window));
  return "the display \"" + display + "\" has no window " + handle + " to draw in";
}

}  // namespace

std::unique_ptr<PreviewDrawer> PreviewDrawer::Start(GstElement* scaler, GstElement* scale, GstElement* sink,
                                                    Lost lost) {
  std::unique_ptr<PreviewDrawer> drawer(new PreviewDrawer(scaler, scale, sink, std::move(lost)));
  drawer->thread_ = std::thread([drawer = drawer.get()] { drawer->Run(); });
  return drawer;
}

PreviewDrawer::PreviewDrawer(GstElement* scaler, GstElement* scale, GstElement* sink, Lost lost)
    : entry_(gst_element_get_static_pad(scaler, "sink")),
      scale_(GST_ELEMENT(gst_object_ref(scale))),
      sink_(GST_ELEMENT(gst_object_ref(sink))),
      lost_(std::move(lost)),
      wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_ < 0) {
    gst_object_unref(entry_);
    gst_object_unref(scale_);
    gst_object_unref(sink_);
    throw std::system_error(errno, std::generic_category(), "Cannot start the preview");
  }
  // A preview that ended, or has not begun, costs no scaling.
  letThrough_ = gst_pad_add_probe(
      entry_, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
      [](GstPad*, GstPadProbeInfo*, gpointer drawer) {
        return static_cast<PreviewDrawer*>(drawer)->drawing_ ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
      },
      this, nullptr);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = [](GstAppSink*, gpointer drawer) {
    static_cast<PreviewDrawer*>(drawer)->FrameArrived();
    return GST_FLOW_OK;
  };
  gst_app_sink_set_callbacks(GST_APP_SINK(sink_), &callbacks, this, nullptr);
}

PreviewDrawer::~PreviewDrawer() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    // Under the lock: the thread closes its connection under it too, so that no other file is shut.
    if (connection_) shutdown(xcb_get_file_descriptor(connection_), SHUT_RDWR);
  }
  eventfd_write(wake_, 1);
  if (thread_.joinable()) thread_.join();
  gst_pad_remove_probe(entry_, letThrough_);
  GstAppSinkCallbacks none{};
  gst_app_sink_set_callbacks(GST_APP_SINK(sink_), &none, nullptr, nullptr);
  Disconnect();
  close(wake_);
  gst_object_unref(entry_);
  gst_object_unref(scale_);
  gst_object_unref(sink_);
}

void PreviewDrawer::DrawInto(const std::string& display, std::uintptr_t window, bool fullScreen) {
  {
    std::lock_guard lock(lock_);
    wish_ = {display, window, fullScreen, wish_.serial + 1};
  }
  eventfd_write(wake_, 1);
}

void PreviewDrawer::FrameArrived() {
  {
    std::lock_guard lock(lock_);
    frameWaiting_ = true;
  }
  eventfd_write(wake_, 1);
}

// The sink keeps only the newest frame: the drawer takes it when it is done with the one before.
void PreviewDrawer::Run() {
  for (;;) {
    PassOnEvents();
    Wait();
    Wish wish;
    bool frame = false;
    {
      std::lock_guard lock(lock_);
      if (stopping_) return;
      wish = wish_;
      frame = std::exchange(frameWaiting_, false);
    }
    if (wish.serial != followed_.serial) Follow(wish);
    if (GstSample* sample = frame ? gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 0) : nullptr) {
      if (target_.window) Draw(sample);
      gst_sample_unref(sample);
    }
    // The X server's end, met by the drawing or by the events read.
    if (connection_ && xcb_connection_has_error(connection_)) {
      End(kGone);
      Disconnect();
    }
    drawing_ = target_.window != 0;
  }
}

// Until a frame, a wish or an event comes.
void PreviewDrawer::Wait() {
  pollfd waits[] = {{wake_, POLLIN, 0}, {connection_ ? xcb_get_file_descriptor(connection_) : -1, POLLIN, 0}};
  poll(waits, 2, -1);
  eventfd_t count = 0;
  eventfd_read(wake_, &count);
}

// Presses on the full screen, and the errors of requests that nobody checks, which would pile up unread.
void PreviewDrawer::PassOnEvents() {
  while (xcb_generic_event_t* event = connection_ ? xcb_poll_for_event(connection_) : nullptr) {
    if (fullScreen_) fullScreen_->PassOn(*event);
    std::free(event);
  }
}

void PreviewDrawer::Follow(const Wish& wish) {
  followed_ = wish;
  target_ = {};
  if (!wish.window) {
    fullScreen_.reset();
    return;
  }
  if (const std::string unconnected = Connect(wish); !unconnected.empty()) return End(unconnected);
  const auto window = static_cast<xcb_window_t>(wish.window);
  std::string why = NoWindow(wish.display, wish.window);
  const std::optional<Target> looked = window == wish.window ? Look(window, why) : std::nullopt;
  if (!looked) {
    fullScreen_.reset();
    return End(why);
  }
  if (wish.fullScreen) {
    if (!fullScreen_ || fullScreen_->Owner() != window)
      fullScreen_ = std::make_unique<FullScreenWindow>(connection_, *looked->screen, window);
    // A screen whose colours cannot be drawn leaves the preview in its window.
    if (const std::optional<Target> full = Look(fullScreen_->Id(), why); full && Aim(*full)) return;
  }
  fullScreen_.reset();
  if (!Aim(*looked)) End(kGone);
}

// False when the window takes no drawing, as it is gone.
bool PreviewDrawer::Aim(const Target& target) {
  if (gc_) xcb_free_gc(connection_, gc_);
  gc_ = xcb_generate_id(connection_);
  if (xcb_generic_error_t* error =
          xcb_request_check(connection_, xcb_create_gc_checked(connection_, gc_, target.window, 0, nullptr))) {
    std::free(error);
    gc_ = 0;
    return false;
  }
  target_ = target;
  // The scaler follows at its next frame; frames made for the window before still come for a moment.
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, gst_video_format_to_string(target_.format),
                                      "width", G_TYPE_INT, target_.size.width, "height", G_TYPE_INT,
                                      target_.size.height, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
  g_object_set(scale_, "caps", caps, nullptr);
  gst_caps_unref(caps);
  return true;
}

// Empty once connected to the wish's display, else why not. A wait called off, by a newer wish or as the
// drawer ends, is told by End as nothing.
std::string PreviewDrawer::Connect(const Wish& wish) {
  // A server that went is found out by reading what it left.
  PassOnEvents();
  if (connection_ && wish.display == connectedTo_ && !xcb_connection_has_error(connection_)) return {};
  Disconnect();
  // Empty, xcb would read DISPLAY on this thread, while the host may set it on its own.
  if (wish.display.empty()) return kNoDisplay;
  xcb_connection_t* made = nullptr;
  const Connected connected = ConnectToDisplay(wish.display, kAnswersWithin, wake_, [&] {
    std::lock_guard lock(lock_);
    return stopping_ || wish_.serial != wish.serial;
  }, made);
  if (connected == Connected::kSilent) return "the display \"" + wish.display + "\" does not answer";
  if (connected != Connected::kYes) return "the display \"" + wish.display + "\" cannot be opened";
  {
    std::lock_guard lock(lock_);
    if (stopping_) {
      xcb_disconnect(made);
      return kGone;
    }
    connection_ = made;
  }
  connectedTo_ = wish.display;
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  sharing_ = extension && extension->present;
  return {};
}

// What the server held for the connection goes with it: the full screen, the shared memory, the colours.
void PreviewDrawer::Disconnect() {
  target_ = {};
  fullScreen_.reset();
  gc_ = 0;
  palettes_.clear();
  if (shared_) shmdt(std::exchange(shared_, nullptr));
  sharedBytes_ = 0;
  std::lock_guard lock(lock_);
  if (connection_) xcb_disconnect(std::exchange(connection_, nullptr));
}

// The window's size, bounded by its screen's, as no more of it can be seen, and its pixels.
std::optional<PreviewDrawer::Target> PreviewDrawer::Look(xcb_window_t window, std::string& why) {
  const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection_, window);
  const xcb_get_window_attributes_cookie_t attributesAsked = xcb_get_window_attributes(connection_, window);
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection_, geometryAsked, nullptr);
  xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(connection_, attributesAsked, nullptr);
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  std::optional<Target> target;
  if (geometry && attributes && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
    target.emplace();
    target->window = window;
    target->screen = FindScreen(setup, geometry->root);
    target->size = {geometry->width, geometry->height};
    target->depth = geometry->depth;
    if (target->screen) {
      target->size.width = std::min<int>(target->size.width, target->screen->width_in_pixels);
      target->size.height = std::min<int>(target->size.height, target->screen->height_in_pixels);
    }
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
      if (format.data->depth != target->depth) continue;
      target->bitsPerPixel = format.data->bits_per_pixel;
      target->scanlinePad = format.data->scanline_pad;
    }
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    const char* refused = target->screen && visual && target->scanlinePad
                              ? FindPixels(*target, *visual, attributes->colormap)
                              : kColours;
    if (refused) {
      target.reset();
      why = refused;
    }
  }
  // No answer, nor colours, from a server that went.
  if (!target && xcb_connection_has_error(connection_)) why = kGone;
  std::free(geometry);
  std::free(attributes);
  return target;
}

// The frames' layout: the framework's own for pixels that hold their colours as it knows them; else
// BGRx, made into the window's pixels through a palette. Null when found, else why not.
const char* PreviewDrawer::FindPixels(Target& target, const xcb_visualtype_t& visual, xcb_colormap_t colourMap) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  // Whatever their masks, the framework takes pixels of eight bits for indices into a palette.
  if (visual._class == XCB_VISUAL_CLASS_TRUE_COLOR && target.bitsPerPixel > 8) {
    const std::uint32_t colours = visual.red_mask | visual.green_mask | visual.blue_mask;
    target.format = gst_video_format_from_masks(
        target.depth, target.bitsPerPixel,
        setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST ? G_LITTLE_ENDIAN : G_BIG_ENDIAN, visual.red_mask,
        visual.green_mask, visual.blue_mask, target.depth == 32 ? ~colours : 0);
    // The framework names its one layout of 30 colour bits in 32 big-endian (r210), whichever byte order
    // it is asked for; a server that sends its pixels least significant byte first holds them as BGR10A2_LE.
    if (target.format == GST_VIDEO_FORMAT_r210 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST)
      target.format = GST_VIDEO_FORMAT_BGR10A2_LE;
    if (target.format != GST_VIDEO_FORMAT_UNKNOWN) return nullptr;
  }
  if ((visual._class != XCB_VISUAL_CLASS_TRUE_COLOR && visual._class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
      target.bitsPerPixel % 8 || target.bitsPerPixel > 32)
    return kColours;
  target.palette = FindPalette(visual, colourMap);
  if (!target.palette) return kFewColours;
  target.format = GST_VIDEO_FORMAT_BGRx;
  return nullptr;
}

// Each colour's levels take the bits of the nearest level a pixel shows: in the pixels themselves, every
// level their bits name; through a colour map for each colour, the levels the map gave the drawer. A map is
// filled once; null where it holds too few, its entries taken by others.
std::shared_ptr<const PreviewDrawer::Palette> PreviewDrawer::FindPalette(const xcb_visualtype_t& visual,
                                                                         xcb_colormap_t colourMap) {
  const bool mapped = visual._class == XCB_VISUAL_CLASS_DIRECT_COLOR;
  if (const auto filled = mapped ? palettes_.find(colourMap) : palettes_.end(); filled != palettes_.end())
    return filled->second;
  const std::uint32_t masks[] = {visual.red_mask, visual.green_mask, visual.blue_mask};
  std::uint32_t steps[3];
  std::array<Shown, 3> shown;
  for (int colour = 0; colour < 3; ++colour) {
    const int shift = std::countr_zero(masks[colour]);
    steps[colour] = masks[colour] >> shift;
    if (mapped)
      steps[colour] = std::min(steps[colour], visual.colormap_entries - 1u);
    else
      for (std::uint32_t level = 0; level <= steps[colour]; ++level)
        shown[colour].emplace_back(level * 65535 / std::max(1u, steps[colour]), level << shift);
  }
  if (mapped) shown = Allocate(colourMap, masks, steps);
  auto palette = std::make_shared<Palette>();
  for (int colour = 0; colour < 3 && palette; ++colour)
    if (!FindNearest(shown[colour], steps[colour], (*palette)[colour])) palette.reset();
  if (mapped) palettes_[colourMap] = palette;
  return palette;
}

// Grey levels allocated in a colour map for each colour, as any client allocates its colours (shared, read
// only, given back when the drawer's connection ends), each colour's evenly spaced over its own entries (a
// colour of fewer takes its brightest again): the levels the map gives, and their bits in a pixel.
std::array<PreviewDrawer::Shown, 3> PreviewDrawer::Allocate(xcb_colormap_t colourMap, const std::uint32_t (&masks)[3],
                                                            const std::uint32_t (&steps)[3]) {
  const auto level = [&](int colour, std::uint32_t entry) {
    return static_cast<std::uint16_t>(std::min(entry, steps[colour]) * 65535 / std::max(1u, steps[colour]));
  };
  std::vector<xcb_alloc_color_cookie_t> asked;
  for (std::uint32_t entry = 0; entry <= std::max({steps[0], steps[1], steps[2]}); ++entry)
    asked.push_back(xcb_alloc_color(connection_, colourMap, level(0, entry), level(1, entry), level(2, entry)));
  std::array<Shown, 3> shown;
  for (const xcb_alloc_color_cookie_t cookie : asked) {
    xcb_alloc_color_reply_t* given = xcb_alloc_color_reply(connection_, cookie, nullptr);
    if (!given) continue;
    const int values[] = {given->red, given->green, given->blue};
    for (int colour = 0; colour < 3; ++colour) shown[colour].emplace_back(values[colour], given->pixel & masks[colour]);
    std::free(given);
  }
  return shown;
}

void PreviewDrawer::Draw(GstSample* sample) {
  GstVideoInfo info;
  GstCaps* caps = gst_sample_get_caps(sample);
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  // Frames made for the window before still come for a moment after a change.
  if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) || GST_VIDEO_INFO_FORMAT(&info) != target_.format)
    return;
  GstVideoFrame frame;
  if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return;
  const int width = GST_VIDEO_FRAME_WIDTH(&frame), height = GST_VIDEO_FRAME_HEIGHT(&frame);
  const std::size_t rowBytes =
      (static_cast<std::size_t>(width) * target_.bitsPerPixel + target_.scanlinePad - 1) / target_.scanlinePad *
      target_.scanlinePad / 8;
  const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
  auto stride = static_cast<std::size_t>(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
  if (target_.palette) {
    Convert(frame, rowBytes);
    pixels = converted_.data();
    stride = rowBytes;
  }
  xcb_generic_error_t* error = nullptr;
  if (!sharing_ || !PutShared(pixels, stride, width, height, rowBytes, error))
    error = PutPlain(pixels, stride, width, height, rowBytes);
  gst_video_frame_unmap(&frame);
  const bool gone = error && IsWindowGone(error);
  std::free(error);
  if (gone) End(kGone);
}

// BGRx into the window's pixels, in the server's byte order.
void PreviewDrawer::Convert(const GstVideoFrame& frame, std::size_t rowBytes) {
  const int width = GST_VIDEO_FRAME_WIDTH(&frame), height = GST_VIDEO_FRAME_HEIGHT(&frame);
  const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
  const auto stride = static_cast<std::size_t>(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
  const Palette& palette = *target_.palette;
  const int bytes = target_.bitsPerPixel / 8;
  const bool mostFirst = xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  converted_.resize(rowBytes * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* from = pixels + row * stride;
    std::uint8_t* to = converted_.data() + row * rowBytes;
    for (int column = 0; column < width; ++column, from += 4, to += bytes) {
      const std::uint32_t pixel = palette[0][from[2]] | palette[1][from[1]] | palette[2][from[0]];
      for (int byte = 0; byte < bytes; ++byte)
        to[byte] = static_cast<std::uint8_t>(pixel >> 8 * (mostFirst ? bytes - 1 - byte : byte));
    }
  }
}

// False when the server cannot read memory shared with it (a display on another machine): the frames
// then go by the connection from now on.
bool PreviewDrawer::PutShared(const std::uint8_t* pixels, std::size_t stride, int width, int height,
                              std::size_t rowBytes, xcb_generic_error_t*& error) {
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
  if (bytes > sharedBytes_ && !Share(bytes)) {
    sharing_ = false;
    return false;
  }
  for (int row = 0; row < height; ++row)
    std::memcpy(shared_ + row * rowBytes, pixels + row * stride, std::min(rowBytes, stride));
  error = xcb_request_check(
      connection_, xcb_shm_put_image_checked(connection_, target_.window, gc_, static_cast<std::uint16_t>(width),
                                             static_cast<std::uint16_t>(height), 0, 0,
                                             static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                                             0, 0, target_.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0));
  if (!error || IsWindowGone(error)) return true;
  std::free(std::exchange(error, nullptr));
  Unshare();
  sharing_ = false;
  return false;
}

// A request carries only so many bytes: a large frame goes as strips of rows. A big request (the
// BIG-REQUESTS extension) carries its length in a word of its own after the header.
xcb_generic_error_t* PreviewDrawer::PutPlain(const std::uint8_t* pixels, std::size_t stride, int width, int height,
                                             std::size_t rowBytes) {
  if (stride < rowBytes) return nullptr;
  const std::size_t most = xcb_get_maximum_request_length(connection_) * std::size_t{4} -
                           sizeof(xcb_put_image_request_t) - sizeof(std::uint32_t);
  const int rowsAtOnce = stride == rowBytes ? std::max(1, static_cast<int>(most / rowBytes)) : 1;
  std::vector<xcb_void_cookie_t> strips;
  for (int row = 0; row < height; row += rowsAtOnce) {
    const int rows = std::min(rowsAtOnce, height - row);
    strips.push_back(xcb_put_image_checked(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, target_.window, gc_,
                                           static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                                           static_cast<std::int16_t>(row), 0, target_.depth,
                                           static_cast<std::uint32_t>(rows * rowBytes), pixels + row * stride));
  }
  xcb_generic_error_t* first = nullptr;
  for (const xcb_void_cookie_t strip : strips) {
    xcb_generic_error_t* error = xcb_request_check(connection_, strip);
    if (first) std::free(error);
    else first = error;
  }
  return first;
}

bool PreviewDrawer::Share(std::size_t bytes) {
  Unshare();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* memory = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
  xcb_generic_error_t* error = nullptr;
  if (memory != reinterpret_cast<void*>(-1)) {
    segment_ = xcb_generate_id(connection_);
    error = xcb_request_check(connection_,
                              xcb_shm_attach_checked(connection_, segment_, static_cast<std::uint32_t>(id), 1));
  }
  // Marked for removal once the server holds it too: it goes when both let go, whichever ends first.
  if (id >= 0) shmctl(id, IPC_RMID, nullptr);
  if (memory == reinterpret_cast<void*>(-1) || error || xcb_connection_has_error(connection_)) {
    std::free(error);
    if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
    return false;
  }
  shared_ = static_cast<std::uint8_t*>(memory);
  sharedBytes_ = bytes;
  return true;
}

void PreviewDrawer::Unshare() {
  if (!shared_) return;
  xcb_shm_detach(connection_, segment_);
  shmdt(std::exchange(shared_, nullptr));
  sharedBytes_ = 0;
}

// Told once for the window asked for, unless another was asked for since.
void PreviewDrawer::End(const std::string& why) {
  target_ = {};
  std::lock_guard lock(lock_);
  if (stopping_ || !followed_.window || told_ == followed_.serial || wish_.serial != followed_.serial) return;
  told_ = followed_.serial;
  lost_(followed_.window, why);
}

}  // namespace corvane
