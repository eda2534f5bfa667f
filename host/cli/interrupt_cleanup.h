// Files being written that are not to outlive the process, and a progress
// line that is not to stay on the terminal.  When SIGINT (Ctrl-C), SIGQUIT
// (Ctrl-\), SIGTERM, SIGHUP, SIGXFSZ (past the file size limit) or SIGPIPE
// (the reader of our output went away) ends the process, the files are
// removed and the line cleared first, and the process then ends as the
// signal asks (exit status 128 + its number).  A signal the process was
// told to ignore (nohup) stays ignored.
//
// A signal may land on any thread, the plug-in's among them, and arrive
// between a file's creation and its registration here.  So the signals are
// held back in every thread and taken in one thread of our own, which acts
// only while no InterruptHold is alive.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

// Holds the signals back in the calling thread, and so in every thread it
// starts afterwards (they inherit the mask), and starts the thread that
// takes them.  Called first in main, before any other thread exists.
void takeInterruptsInOneThread();

// While alive, no signal is acted on: a file and its registration here
// change together.
class InterruptHold {
 public:
  InterruptHold();
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;

 private:
  std::unique_lock<std::mutex> lock_;
};

// Called while an InterruptHold is alive.
void removeOnInterrupt(const std::string& path);
void keepOnInterrupt(const std::string& path);
// The line last written on the terminal fd: width characters to clear (0:
// none).
void clearOnInterrupt(int fd, size_t width);

// A signal directed at the calling thread itself while it held them back
// (SIGXFSZ when its own write passed the file size limit, SIGPIPE when it
// wrote to a pipe nobody reads: the write failed instead), or one taken
// while an InterruptHold kept it waiting, ends the process now, as it
// asks, its files removed.  Returns when there is none.  Called before the
// files are put in place, and last in main.
void endForOwnSignal();
