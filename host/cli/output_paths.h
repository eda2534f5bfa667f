// The files velora-host writes: checked before any audio is processed, and
// written through a symbolic link into the file it names (see
// replacing_file.h).
#pragma once

#include <string>

#include "host/cli/cli_options.h"

// The file that writing to path changes: path with its symbolic links
// followed (to a file that may not exist yet).
std::string writeTarget(const std::string& path);

// OUT, --save-bank and --save-preset: each can be written (its folder
// exists and takes new files; an existing file is a regular file we may
// write), and none names the same file as another or (but for OUT) as IN.
// False, with the reason in error, at the first that fails.
bool checkOutputPaths(const ProcessOptions& options, std::string& error);
