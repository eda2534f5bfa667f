// The parts of a path's text: the folder a file lives in and its own name.
#pragma once

#include <string>

// What comes before the path's last '/': "." for a bare name, "/" for a
// name in the root folder.
std::string parentFolder(const std::string& path);
// What comes after the path's last '/': the file's own name.
std::string fileName(const std::string& path);
