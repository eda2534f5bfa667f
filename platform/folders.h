// Folders of the files we write: making a folder with its parents, and
// making a rename in a folder durable.
#pragma once

#include <string>

// Creates the folder and its missing parents (private to the user).
bool makeDirectories(const std::string& directory);

// Flushes the folder's entries to the disk, so that a rename in it lasts.
// A failure loses nothing already visible and is not reported.
void syncFolder(const std::string& folder);
