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

// The manual to open: the copy below home when it is a readable file, else
// the one at systemPath when that is; nothing otherwise.  home may be null
// or empty (no home folder known).
std::optional<std::string> installedManual(const char* home,
                                           const char* systemPath = kManualSystemPath);
