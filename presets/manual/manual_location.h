// Where the operation manual lives: a PDF below the user's home folder, in
// a folder named after the maker and one named after the product.
// scripts/install.sh puts it there; the preset bar's manual button opens it.
#pragma once

inline constexpr const char kManualHomePath[] = "Documents/Vantor/Velora/Velora Manual.pdf";
