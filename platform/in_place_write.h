// New content written into an existing file itself, for a file that a
// rename would not keep what it is (another user's, one with more hard
// links, one whose attributes we may not read): the file stays the same
// file, and its owner, group, mode, ACL and attributes stay as they are.
// Not atomic: a reader may see part of the new content meanwhile, and a
// crash or a failed write midway leaves a mix of the old and the new.
#pragma once

#include <sys/types.h>

#include <string>

// Reserves room on the disk for size bytes of the file open at fd without
// changing what it holds, so that a full disk fails here, before any of it
// is touched.  Where the file system cannot reserve room this does nothing.
// False, with the reason in reason, when the room is not there.
bool reserveRoom(int fd, off_t size, std::string& reason);

// Writes what source holds, from its start, into target from its start,
// cuts target to that length and flushes it to the disk.  False, with the
// reason in reason, when that fails.
bool writeInPlace(int target, int source, std::string& reason);
