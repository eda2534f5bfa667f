// Folders of the files we write: where a path's file lives, making a
// folder with its parents, and making a rename in a folder durable.
#pragma once

#include <string>

// What comes before the path's last '/': "." for a bare name, "/" for a
// name in the root folder.
std::string parentFolder(const std::string& path);
// What comes after the path's last '/': the file's own name.
std::string fileName(const std::string& path);

// Creates the folder and its missing parents (private to the user).
bool makeDirectories(const std::string& directory);

// Flushes the folder's entries to the disk, so that a rename in it lasts.
// A failure loses nothing already visible and is not reported.
void syncFolder(const std::string& folder);
