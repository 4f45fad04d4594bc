// X connections made by helper threads, so that whoever wants one waits no longer than it chooses: a
// display may take the connection and then say nothing (a TCP display whose network is gone), which holds
// xcb_connect for ever.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <string>

namespace corvane {

enum class Connected {
  kYes,
  kRefused,    // the display cannot be opened
  kSilent,     // it took the connection and has not answered in time
  kCalledOff,  // the caller gave up waiting
};

// Connects to the display named so (as DISPLAY names one), waiting at most `within`; the connection made
// is the caller's. Each time the event counter wake turns readable it is read and calledOff asked whether
// to give up; giving up leaves wake readable again, for its owner to see. A helper whose display does not
// answer is left waiting, and is the only one that display gets: later connections to it wait for that
// helper's answer before they make their own.
Connected ConnectToDisplay(const std::string& display, std::chrono::milliseconds within, int wake,
                           const std::function<bool()>& calledOff, xcb_connection_t*& connection);

}  // namespace corvane
