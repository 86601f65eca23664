#pragma once

#include <xcb/xcb.h>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

// The start-up benchmark's view of the X server: it sees a program's
// window being mapped and asks, with the window manager's ping, whether
// that program's event loop is free.
class XClient
{
public:
    using Clock = std::chrono::steady_clock;

    XClient();
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool isConnected() const { return connection_ != nullptr; }

    // Waits until a top-level window of process `pid` is mapped, at most
    // until `deadline`, and while `alive()` holds. Returns the window, or
    // XCB_WINDOW_NONE.
    xcb_window_t waitForMap(pid_t pid, Clock::time_point deadline, const std::function<bool()> &alive);

    // Sends _NET_WM_PING to `window` and waits for the reply, which a Qt
    // program sends from its event loop; nullopt when none comes by
    // `deadline`.
    std::optional<Clock::duration> ping(xcb_window_t window, Clock::time_point deadline);

    // How many top-level windows of process `pid` are on screen.
    int mappedWindowCount(pid_t pid) const;

private:
    xcb_generic_event_t *nextEvent(Clock::time_point deadline);
    xcb_atom_t atom(const char *name) const;
    bool belongsTo(xcb_window_t window, pid_t pid) const;

    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t wmProtocols_ = XCB_ATOM_NONE;
    xcb_atom_t wmPing_ = XCB_ATOM_NONE;
    xcb_atom_t wmPid_ = XCB_ATOM_NONE;
    uint32_t serial_ = 0;
};
