// What a file written over was, carried over to the file that replaces it,
// as cp carries it: owner and group, the permission bits, the access ACL
// and the user extended attributes ("user.*").  Where the owner and group
// cannot be given, the file is not replaced but written in place (see
// replacing_file.h), so the new file never gives anyone more access than
// the old one did, and never takes the file from its owner.
#pragma once

#include <sys/stat.h>

// Gives the new file open at fd (ours, just made) the owner and group of
// the old file described by old, as far as the system lets us (only root
// may give a file away; others may give it a group of theirs).  Whether it
// now has both.
bool carryOwner(const struct stat& old, int fd);

// The permission bits, the access ACL and the user extended attributes of
// the old file, open at oldFd and described by old, to the new file open at
// fd, once carryOwner gave it the old owner and group.  Read through the
// descriptor: what is carried is what was checked.  What the system
// refuses is left out.
void carryAttributes(int oldFd, const struct stat& old, int fd);
