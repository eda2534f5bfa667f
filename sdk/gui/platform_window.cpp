#include "platform_window.h"

#include <cstdint>

#include "headless_window.h"
#include "x11_window.h"

std::unique_ptr<PlatformWindow> makePlatformWindow(void* parent, int width, int height) {
  if (parent) {
    auto id = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
    if (auto window = makeX11Window(id, width, height)) return window;
  }
  // Without a display the frame still works; nothing is shown.
  return std::make_unique<HeadlessWindow>(width, height);
}
