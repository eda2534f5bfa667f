// The files velora-host writes: checked before any audio is processed, and
// written through a symbolic link into the file it names (see
// output_file.h).
#pragma once

#include <string>

#include "host/cli/cli_options.h"

// OUT, --save-bank and --save-preset: each can be written (its folder
// exists and takes new files; an existing file is a regular file we may
// write over, see platform/file_target.h), and none names the same file as
// another or (but for OUT) as IN.  False, with the reason in error, at the
// first that fails.
bool checkOutputPaths(const ProcessOptions& options, std::string& error);
