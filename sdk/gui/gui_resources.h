// The images built into the plug-in: PNG files embedded as byte arrays, so
// the module is a single file and nothing is read from disk at run time.
#pragma once

#include <cstddef>
#include <span>

struct GuiResource {
  const char* name;  // file name, e.g. "bmp00128.png"
  const unsigned char* data;
  size_t size;
};

// Defined by the generated image library (velora_gui_images).
std::span<const GuiResource> guiResources();

// The resource of that file name, or null.
const GuiResource* findGuiResource(const char* name);
