/*
 * Finds out whether a compositor offers an interface by listing its globals over a short-lived
 * connection. The registry and sync listeners write into one Search on the caller's stack, and
 * they run only while the loop dispatches events. An offer counts only once the sync is answered,
 * so a list cut short gives false.
 */
#include "WaylandGlobals.h"

#include <QDeadlineTimer>

#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace {

constexpr int answerWait = 1000; // milliseconds

struct Search
{
    const char *interface;
    bool offered = false;
    bool answered = false;
};

void global(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    auto *search = static_cast<Search *>(data);
    if (std::strcmp(interface, search->interface) == 0)
        search->offered = true;
}

void globalRemoved(void *, wl_registry *, uint32_t) { }

void done(void *data, wl_callback *, uint32_t)
{
    static_cast<Search *>(data)->answered = true;
}

const wl_registry_listener registryListener { global, globalRemoved };
const wl_callback_listener syncListener { done };

} // namespace

bool waylandCompositorOffers(const char *interface)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    Search search { interface };
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &search);
    // The compositor answers the sync after it has listed every global.
    wl_callback *sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &syncListener, &search);
    // One deadline covers the whole loop: if the first events take 300 ms, the next poll waits at
    // most 700.
    const QDeadlineTimer deadline(answerWait);
    while (!search.answered) {
        // A nonzero result means events are already queued; they must be dispatched before
        // reading, and may already hold the answer.
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                break;
            continue;
        }
        // Requests sit in a client buffer until flushed; without this the poll would wait for an
        // answer to something never sent.
        wl_display_flush(display);
        pollfd readable { wl_display_get_fd(display), POLLIN, 0 };
        if (::poll(&readable, 1, int(deadline.remainingTime())) <= 0) {
            // A prepared read must be either carried out or cancelled.
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            break;
    }
    wl_callback_destroy(sync);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return search.answered && search.offered;
}
