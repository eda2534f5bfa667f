// Texts that come from files (program names in banks and program files)
// or the file system (the names of files) made safe to print on a
// terminal: a control character there could move the cursor, clear the
// screen, ring the bell or start a line of its own.
#pragma once

#include <string>
#include <string_view>

// The text with its control characters (C0, DEL and, in UTF-8, C1) and its
// bytes that are no UTF-8 written as escapes: \a \b \t \n \v \f \r for
// those, \xHH for the others.  Everything else stays as it is.
std::string printableText(std::string_view text);
