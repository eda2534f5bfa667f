// libsndfile gives an RF64 float file a PEAK chunk whatever it is told,
// and the chunk holds the time it was written.  With that stamp cleared the
// same run writes the same bytes.
#pragma once

// Sets the stamp of the PEAK chunk in the RF64 (or RIFF) file open on fd
// to 0, if its header holds one; leaves the file as it is otherwise.
void clearPeakTimeStamp(int fd);
