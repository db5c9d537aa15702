#pragma once

// Whether the compositor of WAYLAND_DISPLAY offers the global interface of that name ("zwlr_layer_shell_v1"),
// asked on a connection of its own before Qt connects. A compositor that does not answer within a second
// offers nothing.
bool waylandCompositorOffers(const char *interface);
