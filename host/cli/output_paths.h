// The files velora-host writes: checked before any audio is processed, and
// written as a user expects of a file tool: through a symbolic link into
// the file it names, keeping an existing file's permission bits.
#pragma once

#include <string>

#include "host/cli/cli_options.h"

// The file that writing to path changes: path with its symbolic links
// followed (to a file that may not exist yet).
std::string writeTarget(const std::string& path);

// The permission bits of the file path names, or fallback when there is
// none.
unsigned keptPermissions(const std::string& path, unsigned fallback);

// OUT, --save-bank and --save-preset: each can be written (its folder
// exists and takes new files; an existing file is a regular file we may
// write), and none names the same file as another or (but for OUT) as IN.
// False, with the reason in error, at the first that fails.
bool checkOutputPaths(const ProcessOptions& options, std::string& error);
