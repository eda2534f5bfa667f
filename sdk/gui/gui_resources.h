// The images built into the program: PNG files embedded as byte arrays, so
// a plug-in is a single file and nothing is read from disk at run time.
#pragma once

#include <cstddef>
#include <span>

struct GuiResource {
  const char* name;  // file name, e.g. "bmp00128.png"
  const unsigned char* data;
  size_t size;
};

// Supplied by the program that uses the kit: the table of its images.
std::span<const GuiResource> guiResources();

// The resource of that file name, or null.
const GuiResource* findGuiResource(const char* name);
