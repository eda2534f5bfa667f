// The X11 platform window: a child of the host's parent window on a display
// connection of its own, drawn through the frame's back buffer.  Events are
// read only when the editor's idle pumps them, on the host's window thread;
// nothing here starts a thread.
#pragma once

#include <memory>

#include "sdk/gui/platform_window.h"

// Null when the display cannot be opened or the parent window does not
// exist; nothing is left behind then.
std::unique_ptr<PlatformWindow> makeX11Window(unsigned long parent, int width, int height);
