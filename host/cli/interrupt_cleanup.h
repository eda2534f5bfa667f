// A file being written that is not to outlive the process: when SIGINT,
// SIGTERM or SIGHUP ends it, the file is removed first and the process then
// ends as the signal asks (exit status 128 + the signal's number).  A signal
// the process was told to ignore (nohup) stays ignored.
#pragma once

#include <signal.h>

// Holds those signals back while alive, so that the file and its name
// change together.
class InterruptHold {
 public:
  InterruptHold();
  ~InterruptHold();
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;

 private:
  sigset_t before_;
};

// The file to remove on such a signal, nullptr for none; called while an
// InterruptHold is alive.  A name too long to keep is not kept.
void removeOnInterrupt(const char* path);
