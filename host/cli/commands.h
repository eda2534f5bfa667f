// The two commands of velora-host.  Each answers the process exit code:
// 0 done, 1 failed (the reason on stderr).
#pragma once

#include <string>

#include "host/cli/cli_options.h"

int runInfo(const std::string& plugin);
int runProcess(const std::string& plugin, const ProcessOptions& options);

// "velora-host: <message>" on stderr.  Both print their text with its
// control characters escaped, as printableText does: a path or a name in
// it cannot reach the terminal as a control or start a forged line.
void reportError(const std::string& message);
// "label:" padded to the width of the summaries' labels, then the text, on
// stdout.
void printField(const char* label, const std::string& text);
// Sends what was printed on stdout on now.  False when standard output
// cannot be written: "cannot write standard output: <reason><note>" is
// reported, once for what was lost.  A reader that went away leaves SIGPIPE
// waiting (see endForOwnSignal).
bool sendStandardOutput(const std::string& note = "");
