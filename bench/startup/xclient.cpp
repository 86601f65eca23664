/*
 * Watches another process's windows through an X connection of its own. The constructor connects,
 * looks up the atoms and subscribes to events on the root window; waitForMap then finds a window
 * by its process id, and ping times how long its client takes to answer. Both draw on the same
 * event queue through nextEvent and discard what does not match, so they must run one after the
 * other, not interleaved. mappedWindowCount asks the server directly and takes no events.
 */
#include "bench/startup/xclient.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB hands out replies and events as malloc'ed blocks that the caller must free.
template<typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A sent event arrives with the top bit of its type set.
uint8_t eventType(const xcb_generic_event_t *event)
{
    return event->response_type & 0x7f;
}

} // namespace

XClient::XClient()
{
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that too must be released. connection_ is
    // not assigned then, so the destructor has nothing to close.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to the display's default screen: with ":0.1" screenNumber is 1 and the iterator moves
    // once.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    wmProtocols_ = atom("WM_PROTOCOLS");
    wmPing_ = atom("_NET_WM_PING");
    wmPid_ = atom("_NET_WM_PID");

    // Substructure: the maps of top-level windows. Structure: the ping
    // replies, which Qt sends to the root window with that mask.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    // Without the flush the subscription could sit in the output buffer while a window maps, and
    // that map would not be reported.
    xcb_flush(c);
}

XClient::~XClient()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_atom_t XClient::atom(const char *name) const
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool XClient::belongsTo(xcb_window_t window, pid_t pid) const
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection_, 0, window, wmPid_, XCB_ATOM_CARDINAL, 0, 1);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr),
                                                &std::free);
    // A window without the property answers with format 0, and one already destroyed gives no
    // reply; neither counts as a match. The value must be a single 32-bit item, 4 bytes long.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return false;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get())) == uint32_t(pid);
}

xcb_generic_event_t *XClient::nextEvent(Clock::time_point deadline)
{
    for (;;) {
        // Polled before the deadline is checked, so an event that has already arrived is returned
        // even when time is up. It also finds events queued while a reply was being read, which
        // would not wake poll() below.
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection_))
            return event;
        if (xcb_connection_has_error(connection_))
            return nullptr;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return nullptr;
        // Rounded up: 0.3 ms left becomes 1, where rounding down would give 0 and turn the wait
        // into a busy loop.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd fd {xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, int(left.count()));
    }
}

xcb_window_t XClient::waitForMap(pid_t pid, Clock::time_point deadline, const std::function<bool()> &alive)
{
    while (alive()) {
        // Waits in slices of at most 10 ms, so that alive() is asked again soon and a program that
        // exits early does not hold the caller until the deadline.
        const Reply<xcb_generic_event_t> event(
            nextEvent(std::min(deadline, Clock::now() + std::chrono::milliseconds(10))), &std::free);
        if (!event) {
            if (Clock::now() > deadline)
                return XCB_WINDOW_NONE;
            continue;
        }
        if (eventType(event.get()) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
        // Menus and tooltips usually set override_redirect and are passed over. belongsTo comes
        // last because it costs a round trip to the server.
        if (!map->override_redirect && belongsTo(map->window, pid))
            return map->window;
    }
    return XCB_WINDOW_NONE;
}

std::optional<XClient::Clock::duration> XClient::ping(xcb_window_t window, Clock::time_point deadline)
{
    // A fresh number for each ping keeps a late answer apart: if ping 1 timed out and its answer
    // arrives during ping 2, the serial 1 does not match 2 and the wait goes on.
    const uint32_t serial = ++serial_;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = wmProtocols_;
    message.data.data32[0] = wmPing_;
    message.data.data32[1] = serial;
    message.data.data32[2] = window;

    const Clock::time_point sent = Clock::now();
    // No event mask: the event goes to the client that made the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection_);
    for (;;) {
        const Reply<xcb_generic_event_t> event(nextEvent(deadline), &std::free);
        if (!event)
            return std::nullopt;
        if (eventType(event.get()) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *reply = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        // The answer is addressed to the root window, so the pinged window is recognised by
        // data32[2], not by the event's window field.
        if (reply->format == 32 && reply->data.data32[0] == wmPing_ && reply->data.data32[1] == serial
            && reply->data.data32[2] == window)
            return Clock::now() - sent;
    }
}

int XClient::mappedWindowCount(pid_t pid) const
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &std::free);
    if (!tree)
        return 0;
    // The array lies inside the reply, so tree must stay alive throughout the loop. It holds
    // direct children of the root only; a window placed inside a window manager's frame is not
    // among them.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    int count = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]),
                                            nullptr),
            &std::free);
        // A child destroyed since the tree was read yields no attributes and is skipped.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect
            && belongsTo(children[i], pid))
            ++count;
    }
    return count;
}
