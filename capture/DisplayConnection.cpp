#include "DisplayConnection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace corvane {
namespace {

// One xcb_connect under way, shared by the helper that makes it and whoever waits for it.
struct Attempt {
  Attempt() : back(eventfd(0, EFD_CLOEXEC)) {}
  Attempt(const Attempt&) = delete;
  Attempt& operator=(const Attempt&) = delete;
  // A connection that nobody took goes with the attempt.
  ~Attempt() {
    if (made) xcb_disconnect(made);
    if (back >= 0) close(back);
  }

  int back;  // readable once the helper is back: never read, so that it stays readable for every waiter
  std::mutex lock;
  xcb_connection_t* made = nullptr;  // until a waiter takes it
  bool refused = false;
};

// The helper under way for each display. Never destroyed, as a helper may still wait when the process ends.
struct Helpers {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<Attempt>> running;
};

Helpers& Running() {
  static auto* helpers = new Helpers;
  return *helpers;
}

void Make(const std::string& display, const std::shared_ptr<Attempt>& attempt) {
  xcb_connection_t* made = xcb_connect(display.c_str(), nullptr);
  {
    std::lock_guard guard(attempt->lock);
    if (xcb_connection_has_error(made)) {
      xcb_disconnect(made);
      attempt->refused = true;
    } else {
      attempt->made = made;
    }
  }
  {
    Helpers& helpers = Running();
    std::lock_guard guard(helpers.lock);
    helpers.running.erase(display);
  }
  eventfd_write(attempt->back, 1);
}

// The display's helper under way, else a new one; null when none can be had.
std::shared_ptr<Attempt> Join(const std::string& display) {
  Helpers& helpers = Running();
  std::lock_guard guard(helpers.lock);
  if (const auto running = helpers.running.find(display); running != helpers.running.end()) return running->second;
  auto attempt = std::make_shared<Attempt>();
  if (attempt->back < 0) return nullptr;
  try {
    // Left to itself: one whose display never answers waits for ever.
    std::thread(Make, display, attempt).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  helpers.running.emplace(display, attempt);
  return attempt;
}

}  // namespace

Connected ConnectToDisplay(const std::string& display, std::chrono::milliseconds within, int wake,
                           const std::function<bool()>& calledOff, xcb_connection_t*& connection) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    const std::shared_ptr<Attempt> attempt = Join(display);
    if (!attempt) return Connected::kRefused;
    for (bool back = false; !back;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Connected::kSilent;
      pollfd waits[] = {{attempt->back, POLLIN, 0}, {wake, POLLIN, 0}};
      poll(waits, 2, static_cast<int>(left.count()));
      if (waits[1].revents & POLLIN) {
        eventfd_t count = 0;
        eventfd_read(wake, &count);
        if (calledOff()) {
          eventfd_write(wake, 1);
          return Connected::kCalledOff;
        }
      }
      back = waits[0].revents & POLLIN;
    }
    std::lock_guard guard(attempt->lock);
    if (attempt->refused) return Connected::kRefused;
    if (attempt->made) {
      connection = std::exchange(attempt->made, nullptr);
      return Connected::kYes;
    }
    // Another waiter took that one: the display answers, and makes one for this caller too.
  }
}

}  // namespace corvane
