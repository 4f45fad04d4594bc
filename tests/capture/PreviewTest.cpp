// Previews drawn into real windows of a private X server, as the counter program's camera panel has them.

#include "CaptureTestSupport.h"

#include <xcb/xcb.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

namespace capture_test {
namespace {

using namespace std::chrono_literals;

class PreviewTest : public CaptureTest {
 protected:
  explicit PreviewTest(std::vector<const char*> server = {"-screen", "0", "800x600x24"}) : server_(server) {}

  void SetUp() override {
    CaptureTest::SetUp();
    ASSERT_FALSE(server_.Name().empty());
    setenv("DISPLAY", server_.Name().c_str(), 1);
    display_ = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(display_)) << "DISPLAY=" << server_.Name();
  }

  void TearDown() override {
    CaptureTest::TearDown();
    corvane_.fnSetDisplay(nullptr);
    // A stopped camera runs on for a moment; its full-screen window goes with it.
    if (display_) {
      EXPECT_TRUE(Eventually([&] { return LibraryWindows().empty(); }));
      xcb_disconnect(display_);
    }
    unsetenv("DISPLAY");
  }

  xcb_screen_t* Screen() { return xcb_setup_roots_iterator(xcb_get_setup(display_)).data; }

  // Black where nothing is drawn: a window uncovered keeps no stale picture of what lay over it. Of the
  // screen's visual, or of another of its depth with a colour map of its own.
  std::uintptr_t NewWindow(xcb_visualid_t visual = 0) {
    xcb_screen_t* screen = Screen();
    const xcb_window_t window = xcb_generate_id(display_);
    const std::uint32_t values[] = {visual ? 0 : screen->black_pixel, 0,
                                    visual ? xcb_generate_id(display_) : screen->default_colormap};
    if (visual) xcb_create_colormap(display_, XCB_COLORMAP_ALLOC_NONE, values[2], screen->root, visual);
    xcb_create_window(display_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 320, 240, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, visual ? visual : screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
    xcb_map_window(display_, window);
    Sync();
    return window;
  }

  void Destroy(std::uintptr_t window) {
    xcb_destroy_window(display_, static_cast<xcb_window_t>(window));
    Sync();
  }

  void Sync() { std::free(xcb_get_input_focus_reply(display_, xcb_get_input_focus(display_), nullptr)); }

  // The top-level windows this test did not make.
  std::vector<xcb_window_t> LibraryWindows() {
    const xcb_setup_t* setup = xcb_get_setup(display_);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(display_, xcb_query_tree(display_, Screen()->root), nullptr);
    std::vector<xcb_window_t> windows;
    for (int child = 0; tree && child < tree->children_len; ++child) {
      const xcb_window_t window = xcb_query_tree_children(tree)[child];
      if ((window & ~setup->resource_id_mask) != setup->resource_id_base) windows.push_back(window);
    }
    std::free(tree);
    return windows;
  }

  // Once there are as many as expected, as the library shows and ends them a moment after the call.
  std::vector<xcb_window_t> FullScreenWindows(std::size_t expected) {
    std::vector<xcb_window_t> windows;
    Eventually([&] { return (windows = FullScreenWindowsNow()).size() == expected; });
    return windows;
  }

  std::vector<xcb_window_t> FullScreenWindowsNow() {
    std::vector<xcb_window_t> windows;
    for (xcb_window_t window : LibraryWindows()) {
      xcb_get_window_attributes_reply_t* attributes =
          xcb_get_window_attributes_reply(display_, xcb_get_window_attributes(display_, window), nullptr);
      xcb_get_geometry_reply_t* geometry =
          xcb_get_geometry_reply(display_, xcb_get_geometry(display_, window), nullptr);
      if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
          geometry->width == Screen()->width_in_pixels && geometry->height == Screen()->height_in_pixels)
        windows.push_back(window);
      std::free(attributes);
      std::free(geometry);
    }
    return windows;
  }

  using Colour = std::array<int, 3>;

  // The middle of each of the seven colour bars of test camera 0, halfway down or at that part of the
  // height, wherever the picture is scaled to fill the window, as its colour map shows the pixels; empty
  // when the window cannot be read.
  std::vector<Colour> Bars(std::uintptr_t window, double down = 0.5) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(display_, xcb_get_geometry(display_, static_cast<xcb_window_t>(window)), nullptr);
    if (!geometry) return {};
    const int width = geometry->width, row = static_cast<int>(geometry->height * down), depth = geometry->depth;
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        display_, xcb_get_image(display_, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window), 0,
                                static_cast<std::int16_t>(row), static_cast<std::uint16_t>(width), 1, ~0u),
        nullptr);
    if (!image) return {};
    const int bytesPerPixel = xcb_get_image_data_length(image) / width;
    // Pixels least significant byte first, as the server keeps them here, and the bits past the depth
    // no part of them.
    std::vector<std::uint32_t> pixels;
    for (int bar = 0; bar < 7; ++bar) {
      const std::uint8_t* pixel = xcb_get_image_data(image) + (2 * bar + 1) * width / 14 * bytesPerPixel;
      std::uint32_t value = 0;
      for (int byte = bytesPerPixel - 1; byte >= 0; --byte) value = value << 8 | pixel[byte];
      pixels.push_back(depth < 32 ? value & ((1u << depth) - 1) : value);
    }
    std::free(image);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        display_, xcb_get_window_attributes(display_, static_cast<xcb_window_t>(window)), nullptr);
    if (!attributes) return {};
    xcb_query_colors_reply_t* colours = xcb_query_colors_reply(
        display_, xcb_query_colors(display_, attributes->colormap, 7, pixels.data()), nullptr);
    std::free(attributes);
    if (!colours) return {};
    std::vector<Colour> bars;
    for (int bar = 0; bar < 7; ++bar) {
      const xcb_rgb_t& rgb = xcb_query_colors_colors(colours)[bar];
      bars.push_back({rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8});
    }
    std::free(colours);
    return bars;
  }

  // Every bar is bright in at least one colour; a black window is not.
  static bool IsPicture(const std::vector<Colour>& bars) {
    return bars.size() == 7 && std::all_of(bars.begin(), bars.end(), [](const Colour& bar) {
             return *std::max_element(bar.begin(), bar.end()) > 128;
           });
  }

  static bool SamePicture(const std::vector<Colour>& bars, const std::vector<Colour>& expected) {
    return std::equal(bars.begin(), bars.end(), expected.begin(), expected.end(), [](const Colour& a, const Colour& b) {
      return std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24;
    });
  }

  // Frames take a moment to reach a window.
  template <typename Check>
  static bool Eventually(Check check) {
    for (const auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;) {
      if (check()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The owner's picture once the camera draws into it.
  std::vector<Colour> FirstPicture(std::uintptr_t window) {
    std::vector<Colour> bars;
    EXPECT_TRUE(Eventually([&] { return IsPicture(bars = Bars(window)); }));
    return bars;
  }

  // Whether an event of that type came since the last look; a key press only of that key on that window.
  bool Arrived(std::uint8_t type, std::uintptr_t window = 0, xcb_keycode_t key = 0) {
    bool arrived = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(display_)) {
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
      arrived = arrived || ((event->response_type & 0x7f) == type &&
                            (type != XCB_KEY_PRESS || (press->event == window && press->detail == key)));
      std::free(event);
    }
    return arrived;
  }

  XServer server_;
  xcb_connection_t* display_ = nullptr;
};

// A display of 256 colours in a colour map, where no frame can be drawn as it is.
class ColourMapPreviewTest : public PreviewTest {
 protected:
  ColourMapPreviewTest() : PreviewTest({"-screen", "0", "800x600x8"}) {}
};

// A screen ("WxHxD") of that class of colours, as Xvfb numbers them: 4 in the pixels, 5 a colour map for
// each colour.
struct Visual {
  const char* screen;
  const char* colours;
};

void PrintTo(const Visual& visual, std::ostream* out) { *out << visual.screen << "-class" << visual.colours; }

// Displays whose pixels hold their colours otherwise: ten bits a colour, a colour map for each colour (of
// 8 bits a colour, of 5, 6 and 5, of 3, 3 and 2), eight bits a pixel.
class ColourPreviewTest : public PreviewTest, public ::testing::WithParamInterface<Visual> {
 protected:
  ColourPreviewTest() : PreviewTest({"-screen", "0", GetParam().screen, "-cc", GetParam().colours}) {}
};

// A display that shares no memory with the library (one on another machine) and takes requests of 4 MB
// at most (a megabyte of words): a frame goes by the connection, a large one cut into strips.
class PlainPreviewTest : public PreviewTest {
 protected:
  PlainPreviewTest() : PreviewTest({"-screen", "0", "2048x1536x24", "-extension", "MIT-SHM", "-maxbigreqsize", "1"}) {}
};

// The camera runs on for a moment after a stop, waiting for the next start; the panel may close its
// window meanwhile, which is no window gone from a preview: also the moment the stop returns, while the
// camera draws into it, round after round on a machine whose every core is busy.
// No call waits for an X server that answers nothing: a start that makes the camera, and one that
// carries it on, come while the server is stopped, and so do their stops and the camera's end.
TEST_F(PreviewTest, TheCallerMayCloseItsWindowAsSoonAsTheStopReturns) {
  const std::filesystem::path first = folder_ / "stalled.wmv", second = folder_ / "second.wmv",
                              third = folder_ / "stalled again.wmv";
  for (const auto& file : {first, second, third}) {
    const std::uintptr_t window = NewWindow();
    if (file != second) server_.Signal(SIGSTOP);
    auto called = std::chrono::steady_clock::now();
    EXPECT_EQ(StartRecording(0, file.string(), CORVANE_PROFILE, window), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - called, 3s) << file;
    std::this_thread::sleep_for(500ms);
    called = std::chrono::steady_clock::now();
    corvane_.fnDoStopVideoCapture(0);
    EXPECT_LT(std::chrono::steady_clock::now() - called, 3s) << file;
    if (file != second) std::this_thread::sleep_for(2s);
    server_.Signal(SIGCONT);
    Destroy(window);
  }
  std::atomic<bool> busy = true;
  std::vector<std::jthread> load(std::thread::hardware_concurrency());
  for (std::jthread& core : load) core = std::jthread([&] { while (busy) {} });
  for (int round = 0; round < 40; ++round) {
    const std::uintptr_t window = NewWindow();
    ASSERT_EQ(StartRecording(0, (folder_ / "round.wmv").string(), CORVANE_PROFILE, window), 1);
    EXPECT_TRUE(Eventually([&] { return IsPicture(Bars(window)); })) << round;
    corvane_.fnDoStopVideoCapture(0);
    Destroy(window);
  }
  busy = false;
  load.clear();
  std::this_thread::sleep_for(1500ms);

  for (const auto& file : {first, second, third}) {
    ASSERT_TRUE(WaitUntilClosed(file));
    EXPECT_TRUE(Discover(file)) << file;
  }
  EXPECT_TRUE(ShownErrors().empty());
}

// A display that takes the connection and then says nothing (one over a network that is gone) is told
// within seconds, costs one connection however many cameras wait for it, and holds up no later start: a
// camera's next start into a window of a display that answers, while it waits, shows the picture there. A
// restart keeps the display its window came with, and leaves alone the window of that number on the
// display set since.
TEST_F(PreviewTest, ADisplayThatNeverAnswersIsToldAndARestartKeepsItsWindowsDisplay) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
  socklen_t length = sizeof address;
  ASSERT_TRUE(bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listener, 8) == 0 &&
              getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
  // The display of that port, 6000 past its number.
  const std::string silent = "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
  const std::uintptr_t owner = NewWindow(), other = NewWindow();
  corvane_.fnSetDisplay(silent.c_str());
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(StartRecording(0, (folder_ / "silent.wmv").string(), CORVANE_PROFILE, owner), 1);
  ASSERT_EQ(StartRecording(1, (folder_ / "silent too.wmv").string(), CORVANE_PROFILE, other), 1);
  // Camera 0's next start, while both wait; raised over camera 1's window, as the picture is read from the
  // screen.
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(display_, static_cast<xcb_window_t>(owner), XCB_CONFIG_WINDOW_STACK_MODE, &above);
  corvane_.fnSetDisplay(server_.Name().c_str());
  ASSERT_EQ(StartRecording(0, (folder_ / "shown.wmv").string(), CORVANE_PROFILE, owner), 1);
  FirstPicture(owner);
  EXPECT_EQ(NextShownError(), "Error 80070578: Camera 1 shows no preview: the display \"" + silent + "\" does not answer");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
  int connections = 0;
  for (int taken; (taken = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++connections) close(taken);
  EXPECT_EQ(connections, 1);
  close(listener);

  XServer second;
  xcb_connection_t* elsewhere = xcb_connect(second.Name().c_str(), nullptr);
  ASSERT_FALSE(second.Name().empty() || xcb_connection_has_error(elsewhere));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(elsewhere)).data;
  xcb_window_t twin = 0;
  while (twin < owner) twin = xcb_generate_id(elsewhere);
  ASSERT_EQ(twin, owner);
  xcb_create_window(elsewhere, XCB_COPY_FROM_PARENT, twin, screen->root, 0, 0, 320, 240, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &screen->black_pixel);
  xcb_map_window(elsewhere, twin);
  corvane_.fnSetDisplay(second.Name().c_str());
  corvane_.fnSetVideoName(0, (folder_ / "restarted.wmv").string().c_str());
  EXPECT_EQ(corvane_.fnDoStopRestartVideoCapture(0), 1);
  std::this_thread::sleep_for(1500ms);
  // Read as this test's display is.
  std::swap(display_, elsewhere);
  EXPECT_FALSE(IsPicture(Bars(twin)));
  std::swap(display_, elsewhere);
  EXPECT_EQ(ShownErrors().size(), 1u);
  xcb_disconnect(elsewhere);
}

// A host may destroy the window while the camera previews in it: the preview stops and is told once, the
// camera records on, the host's own X errors reach its own handler and no other, and the host ends. Its
// threads start eight previews at once, while it makes X errors of its own; it sets its handler before
// the previews, or once they show, and then Xlib's, which ends the process at the host's next error.
TEST_F(PreviewTest, AWindowTheHostDestroysStopsThePreviewAndTheRecordingGoesOn) {
  for (const auto& [mode, exitCode] : {std::pair{"window", 0}, {"late", 1}}) {
    SCOPED_TRACE(mode);
    const std::filesystem::path previewed = folder_ / (std::string(mode) + ".wmv"), other = folder_ / "other.wmv";
    const auto started = std::chrono::steady_clock::now();
    const HostOutput host = RunHost(folder_, {previewed.string(), other.string(), mode});
    std::cout << "the host ended after " << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    EXPECT_EQ(host.exitCode, exitCode) << host.err;
    int heard = 0, made = 0;
    EXPECT_EQ(std::sscanf(host.out.c_str(), "sink: Error 80070578: Camera 0 shows no preview: its window is gone\n"
                                            "host X errors: heard %d of %d\n", &heard, &made), 2) << host.out;
    EXPECT_GT(made, 1);
    EXPECT_EQ(heard, made);
    for (const auto& file : {previewed, other}) EXPECT_GT(Discover(file).value_or(MediaInfo{}).seconds, 1.0) << file;
    std::filesystem::remove(other);
  }
}

// The text comes on a thread of the library, whose end as the process ends must not wait for itself.
TEST_F(PreviewTest, AHostMayEndTheProcessFromItsSinkOnAThreadOfTheLibrary) {
  const std::filesystem::path previewed = folder_ / "previewed.wmv", other = folder_ / "other.wmv";
  const HostOutput host = RunHost(folder_, {previewed.string(), other.string(), "exit"});
  EXPECT_EQ(host.exitCode, 3) << "124: the host hung as it ended\n" << host.out << host.err;
  EXPECT_EQ(host.out, "sink: Error 80070578: Camera 0 shows no preview: its window is gone\n");
  for (const auto& file : {previewed, other}) EXPECT_GT(Discover(file).value_or(MediaInfo{}).seconds, 0.2) << file;
}

// A full screen of the screen's colour map cannot be drawn either: it goes again, and the preview stays
// in its window of colours in its pixels.
TEST_F(ColourMapPreviewTest, AWindowOfAColourMapShowsNoPreviewWhichIsToldAndTheCameraRecords) {
  const std::filesystem::path file = folder_ / "colour map.wmv";
  ASSERT_EQ(StartRecording(0, file.string(), CORVANE_PROFILE, NewWindow()), 1);
  EXPECT_EQ(NextShownError(), "Error 80070578: Camera 0 shows no preview: its window's colours cannot be drawn");
  std::this_thread::sleep_for(1s);
  corvane_.fnDoStopVideoCapture(0);
  ASSERT_TRUE(WaitUntilClosed(file));
  EXPECT_NEAR(Discover(file).value_or(MediaInfo{}).seconds, 1.0, 0.4);

  xcb_visualid_t inPixels = 0;
  for (auto depth = xcb_screen_allowed_depths_iterator(Screen()); depth.rem; xcb_depth_next(&depth))
    for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual))
      if (depth.data->depth == 8 && visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
        inPixels = visual.data->visual_id;
  const std::uintptr_t owner = NewWindow(inPixels);
  ASSERT_EQ(StartRecording(0, (folder_ / "in pixels.wmv").string(), CORVANE_PROFILE, owner), 1);
  ASSERT_TRUE(Eventually([&] { return IsPicture(Bars(owner)); }));
  const std::uint32_t children = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(display_, Screen()->root, XCB_CW_EVENT_MASK, &children);
  Sync();
  corvane_.fnShowFullScreen(0);
  EXPECT_TRUE(Eventually([&] { return Arrived(XCB_DESTROY_NOTIFY); }));
  EXPECT_TRUE(Eventually([&] { return IsPicture(Bars(owner)); }));
  EXPECT_EQ(ShownErrors().size(), 1u);
}

TEST_P(ColourPreviewTest, AWindowShowsThePictureInItsColours) {
  const std::uintptr_t owner = NewWindow();
  ASSERT_EQ(StartRecording(0, (folder_ / "deep.wmv").string(), CORVANE_PROFILE, owner), 1);
  // The test camera's bars: white, yellow, cyan, green, magenta, red, blue.
  const std::vector<Colour> bars{{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                 {255, 0, 255},   {255, 0, 0},   {0, 0, 255}};
  EXPECT_TRUE(SamePicture(FirstPicture(owner), bars));
  EXPECT_TRUE(ShownErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Displays, ColourPreviewTest,
                         ::testing::Values(Visual{"800x600x30", "4"}, Visual{"800x600x24", "5"},
                                           Visual{"800x600x16", "5"}, Visual{"800x600x8", "5"}, Visual{"800x600x8", "4"}));

TEST_F(PlainPreviewTest, FullScreenFillsTheScreenWithThePictureAndPassesKeysToTheWindow) {
  ASSERT_EQ(StartRecording(1, (folder_ / "no window.wmv").string()), 1);
  EXPECT_EQ(corvane_.fnShowFullScreen(0), 0);
  EXPECT_EQ(corvane_.fnShowFullScreen(1), 0);
  EXPECT_TRUE(FullScreenWindows(0).empty());

  const std::uintptr_t owner = NewWindow();
  const std::uint32_t keys = XCB_EVENT_MASK_KEY_PRESS;
  xcb_change_window_attributes(display_, static_cast<xcb_window_t>(owner), XCB_CW_EVENT_MASK, &keys);
  ASSERT_EQ(StartRecording(0, (folder_ / "full.wmv").string(), CORVANE_PROFILE, owner), 1);
  const std::vector<Colour> picture = FirstPicture(owner);

  EXPECT_EQ(corvane_.fnShowFullScreen(0), 0);
  const std::vector<xcb_window_t> full = FullScreenWindows(1);
  ASSERT_EQ(full.size(), 1u);
  EXPECT_TRUE(Eventually([&] { return SamePicture(Bars(full[0]), picture); }));
  EXPECT_EQ(corvane_.fnShowFullScreen(0), 0);
  EXPECT_EQ(FullScreenWindows(1), full);

  constexpr xcb_keycode_t kEscape = 9;
  xcb_key_press_event_t press{};
  press.response_type = XCB_KEY_PRESS;
  press.detail = kEscape;
  press.root = Screen()->root;
  press.event = full[0];
  press.same_screen = 1;
  xcb_send_event(display_, 0, full[0], XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char*>(&press));
  xcb_flush(display_);
  EXPECT_TRUE(Eventually([&] { return Arrived(XCB_KEY_PRESS, owner, kEscape); }));

  EXPECT_EQ(corvane_.fnHideFullScreen(0), 0);
  EXPECT_TRUE(FullScreenWindows(0).empty());
  EXPECT_TRUE(Eventually([&] { return SamePicture(Bars(owner), picture); }));

  // 579 rows of 1811 pixels and the header fill a request of 4 MB to its last byte, with no room left for a
  // big request's length word: the top strip, a tenth of the way down, is drawn too.
  const std::uint32_t wide[] = {1811, 1200};
  xcb_configure_window(display_, static_cast<xcb_window_t>(owner), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, wide);
  Sync();
  ASSERT_EQ(StartRecording(0, (folder_ / "wide.wmv").string(), CORVANE_PROFILE, owner), 1);
  EXPECT_TRUE(Eventually([&] { return SamePicture(Bars(owner, 0.1), picture) && SamePicture(Bars(owner, 0.6), picture); }));
  EXPECT_TRUE(ShownErrors().empty());
}

// The next start draws into its window again, and may preview in another one: the camera carries on into
// the new file frame by frame, also when the preview moves again and again into a window just resized,
// where it fills the window's new size, into one that is gone, and into another when the X server went.
TEST_F(PreviewTest, AStopEndsTheFullScreenAndTheNextStartDrawsIntoItsWindow) {
  const std::uintptr_t owner = NewWindow();
  const std::filesystem::path first = folder_ / "first.wmv", second = folder_ / "second.wmv";
  ASSERT_EQ(StartRecording(0, (folder_ / "full.wmv").string(), CORVANE_PROFILE, owner), 1);
  const std::vector<Colour> picture = FirstPicture(owner);
  corvane_.fnShowFullScreen(0);
  const std::vector<xcb_window_t> full = FullScreenWindows(1);
  ASSERT_EQ(full.size(), 1u);
  ASSERT_TRUE(Eventually([&] { return SamePicture(Bars(full[0]), picture); }));

  corvane_.fnDoStopVideoCapture(0);
  EXPECT_TRUE(FullScreenWindows(0).empty());
  ASSERT_EQ(StartRecording(0, first.string(), CORVANE_PROFILE, owner), 1);
  EXPECT_TRUE(Eventually([&] { return SamePicture(Bars(owner), picture); }));
  corvane_.fnDoStopVideoCapture(0);
  const std::uintptr_t other = NewWindow();
  ASSERT_EQ(StartRecording(0, second.string(), CORVANE_PROFILE, other), 1);
  EXPECT_TRUE(Eventually([&] { return SamePicture(Bars(other), picture); }));
  std::vector<std::filesystem::path> files = {first, second};
  for (std::uint32_t move = 0; move < 8; ++move) {
    const std::uintptr_t window = move % 2 ? other : owner;
    // Raised too, as the picture is read from the screen.
    const std::uint32_t change[] = {200 + 50 * move, 150 + 30 * move, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(display_, static_cast<xcb_window_t>(window),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE, change);
    Sync();
    files.push_back(folder_ / ("move " + std::to_string(move) + ".wmv"));
    ASSERT_EQ(StartRecording(0, files.back().string(), CORVANE_PROFILE, window), 1);
    EXPECT_TRUE(Eventually([&] { return SamePicture(Bars(window), picture); })) << move;
  }
  Destroy(owner);
  for (const char* gone : {"gone.wmv", "gone again.wmv"})
    ASSERT_EQ(StartRecording(0, files.emplace_back(folder_ / gone).string(), CORVANE_PROFILE, owner), 1);
  char gone[128];
  std::snprintf(gone, sizeof gone, "the display \"%s\" has no window %#jx to draw in", server_.Name().c_str(),
                static_cast<std::uintmax_t>(owner));
  EXPECT_EQ(NextShownError(), "Error 80070578: Camera 0 shows no preview: " + std::string(gone));
  server_.Signal(SIGKILL);
  files.push_back(folder_ / "no server.wmv");
  ASSERT_EQ(StartRecording(0, files.back().string(), CORVANE_PROFILE, other), 1);
  EXPECT_EQ(NextShownError(), "Error 80070578: Camera 0 shows no preview: the display \"" + server_.Name() + "\" cannot be opened");
  corvane_.fnDoStopVideoCapture(0);
  for (std::size_t file = 1; file < files.size(); ++file) {
    const std::optional<FrameTimes> before = WaitUntilClosed(files[file - 1]) ? ReadFrameTimes(files[file - 1]) : std::nullopt;
    const std::optional<FrameTimes> after = WaitUntilClosed(files[file]) ? ReadFrameTimes(files[file]) : std::nullopt;
    ASSERT_TRUE(before && after) << files[file];
    // One frame apart, to the container's whole milliseconds.
    EXPECT_NEAR(static_cast<double>(after->first - before->last), 1e9 / 30, 1.5e6) << files[file];
  }
  EXPECT_EQ(ShownErrors().size(), 2u);
}

}  // namespace
}  // namespace capture_test
