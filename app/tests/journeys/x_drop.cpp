// Drops files at a point of the screen as a file manager would, through the XDND protocol
// (version 5): xdotool has no drag source. Ends with 0 when the window under the point took
// the drop, 3 when it refused it, 1 on any other failure.
// Usage: x_drop X Y FILE...

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr long kXdndVersion = 5;
// One limit for the whole exchange, the answer to the position and the end of the drop together.
constexpr auto kAnswerTime = std::chrono::seconds(10);

// Interning with False creates an atom the server lacks, so each member can be compared with
// incoming events even when no other client has used it yet.
struct Atoms {
  Atom aware, selection, enter, position, status, leave, drop, finished, action_copy, uri_list;
  explicit Atoms(Display* display)
      : aware(XInternAtom(display, "XdndAware", False)),
        selection(XInternAtom(display, "XdndSelection", False)),
        enter(XInternAtom(display, "XdndEnter", False)),
        position(XInternAtom(display, "XdndPosition", False)),
        status(XInternAtom(display, "XdndStatus", False)),
        leave(XInternAtom(display, "XdndLeave", False)),
        drop(XInternAtom(display, "XdndDrop", False)),
        finished(XInternAtom(display, "XdndFinished", False)),
        action_copy(XInternAtom(display, "XdndActionCopy", False)),
        uri_list(XInternAtom(display, "text/uri-list", False)) {}
};

bool is_aware(Display* display, const Atoms& atoms, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // The call succeeds for a missing property too and then leaves the type None, so both are
  // checked. Presence alone decides; the value is not read.
  const bool found = XGetWindowProperty(display, window, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format,
                                        &count, &left, &data) == Success &&
                     type != None;
  if (data != nullptr) XFree(data);
  return found;
}

// The outermost window under the point that speaks XDND, None when there is none.
Window target_at(Display* display, const Atoms& atoms, int x, int y) {
  Window current = DefaultRootWindow(display);
  while (current != None) {
    // The root is only the starting point and never a target itself. Going down from it matters
    // because a window manager may wrap the application's window in a frame without the property.
    if (current != DefaultRootWindow(display) && is_aware(display, atoms, current)) return current;
    int child_x = 0;
    int child_y = 0;
    Window child = None;
    // The point stays in root coordinates at each level. `child` becomes the child of `current`
    // under it, or None at the innermost window, which ends the loop.
    if (!XTranslateCoordinates(display, DefaultRootWindow(display), current, x, y, &child_x, &child_y, &child)) break;
    current = child;
  }
  return None;
}

std::string percent_encoded(const std::string& path) {
  std::string encoded;
  // Unsigned, because isalnum is undefined for negative values and a byte of 0x80 or more must
  // print as two digits. A space becomes %20, and é in UTF-8 becomes %C3%A9.
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      encoded += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  return encoded;
}

// A client message of format 32 carries five longs. Slots that `data` does not fill stay zero from
// the initialisation of `event`.
void send(Display* display, Window target, Atom type, const std::vector<long>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// A server time stamp, from a property change on our own window.
Time server_time(Display* display, Window window) {
  XSelectInput(display, window, PropertyChangeMask);
  const Atom stamp = XInternAtom(display, "X_DROP_TIME", False);
  // Appending no bytes leaves the property as it is but still raises PropertyNotify, which carries
  // the server's time. The event mask has to be selected first, or the wait below would never end.
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  do XWindowEvent(display, window, PropertyChangeMask, &event);
  while (event.type != PropertyNotify);
  return event.xproperty.time;
}

void answer_request(Display* display, const Atoms& atoms, const XSelectionRequestEvent& request,
                    const std::string& uris) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // None tells the requestor that the conversion failed; it stays so for any target but the URI
  // list.
  reply.xselection.property = None;
  if (request.target == atoms.uri_list && request.property != None) {
    // The data is stored before the notification goes out, since the requestor reads the property
    // once notified.
    XChangeProperty(display, request.requestor, request.property, atoms.uri_list, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
    reply.xselection.property = request.property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

int fail(const char* why) {
  std::fprintf(stderr, "x_drop: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return fail("usage: x_drop X Y FILE...");
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  std::string uris;
  for (int i = 3; i < argc; ++i) {
    uris += "file://" + percent_encoded(std::filesystem::absolute(argv[i]).string()) + "\r\n";
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return fail("no X display");
  const Atoms atoms(display);
  // Never mapped, so it cannot cover the target. It owns the selection and is the address the
  // target answers to.
  const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Time time = server_time(display, source);
  XSetSelectionOwner(display, atoms.selection, source, time);
  // XSetSelectionOwner reports no failure itself, so the owner is asked for.
  if (XGetSelectionOwner(display, atoms.selection) != source) return fail("could not own the drag selection");
  const Window target = target_at(display, atoms, x, y);
  if (target == None) return fail("no window that takes drops under the point");

  const long source_id = static_cast<long>(source);
  // The version sits in the top byte, 5 << 24 being 0x05000000. The clear lowest bit says that the
  // types are all in this message, here just one.
  send(display, target, atoms.enter, {source_id, kXdndVersion << 24, static_cast<long>(atoms.uri_list)});
  // The point is packed into one long, x in the upper 16 bits: 300, 200 becomes 0x012C00C8.
  send(display, target, atoms.position,
       {source_id, 0, (static_cast<long>(x) << 16) | y, static_cast<long>(time), static_cast<long>(atoms.action_copy)});

  bool dropped = false;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
  while (std::chrono::steady_clock::now() < deadline) {
    // XNextEvent blocks on an empty queue and could outlast the deadline, so the loop sleeps 10 ms
    // and looks again.
    if (XPending(display) == 0) {
      timespec pause{0, 10'000'000};
      nanosleep(&pause, nullptr);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    // Served whether or not the drop has been sent, as a target may fetch the list while hovering
    // or only after the drop, before it reports the end.
    if (event.type == SelectionRequest) {
      answer_request(display, atoms, event.xselectionrequest, uris);
    } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
      // The lowest bit says whether the target would accept a drop here. If not, the leave message
      // ends the drag on its side.
      if ((event.xclient.data.l[1] & 1) == 0) {
        send(display, target, atoms.leave, {source_id});
        std::puts("refused");
        return 3;
      }
      // The time is the one the selection was taken with, so the target's request for the data
      // refers to this ownership.
      send(display, target, atoms.drop, {source_id, 0, static_cast<long>(time)});
      dropped = true;
    } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
      // In version 5 the lowest bit tells whether the target accepted the drop, so even a finished
      // exchange can end in 3.
      const bool taken = (event.xclient.data.l[1] & 1) != 0;
      std::puts(taken ? "dropped" : "refused");
      XCloseDisplay(display);
      return taken ? 0 : 3;
    }
  }
  return fail(dropped ? "the window never finished the drop" : "the window never answered");
}
