// What a file written over was, carried over to the file that replaces it,
// as cp carries it: owner and group where the system lets us give them,
// the permission bits, the access ACL and the user extended attributes
// ("user.*").  Never more access than the old file gave: where its group
// cannot be kept, the group loses its access rather than pass it to ours.
#pragma once

#include <sys/stat.h>

#include <string>

// The file at path, described by old, to the new file open at fd (ours,
// just made).  What the system refuses is left out.
void carryAttributes(const std::string& path, const struct stat& old, int fd);
