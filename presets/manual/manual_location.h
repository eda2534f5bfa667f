// Where the operation manual lives: a PDF below the user's home folder, in
// a folder named after the maker and one named after the product, when it
// was installed for one user; in the system's documentation folder when it
// was installed for all.  scripts/install.sh puts it there; the preset
// bar's manual button opens it.
#pragma once

#include <optional>
#include <string>

inline constexpr const char kManualHomePath[] = "Documents/Vantor/Velora/Velora Manual.pdf";
inline constexpr const char kManualSystemPath[] = "/usr/local/share/doc/velora/Velora Manual.pdf";

// The places the manual button looks in.
struct ManualPlaces {
  std::string home;  // the user's home folder; empty when none is known
  std::string systemCopy = kManualSystemPath;
};

// The running user's places: the home folder HOME names, and the copy
// installed for all users.
ManualPlaces usersManualPlaces();

// The manual to open: the copy below home when it is a readable file, else
// the system's copy when that is; nothing otherwise.
std::optional<std::string> installedManual(const ManualPlaces& places);
