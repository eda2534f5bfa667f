// Whether a file is a whole ELF shared object for the machine this program
// runs on, read with bounds checks before it is handed to dlopen: the
// loader maps a file cut short and touching the missing part ends the
// process with a bus error.
#pragma once

#include <string>

// Empty when the file can be loaded as far as its headers tell; otherwise
// why not, naming the file.
std::string elfSharedObjectProblem(const std::string& path);
