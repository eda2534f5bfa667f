// The text tags of an audio file (title, artist, album, comment, date and
// the like), by libsndfile's SF_STR_* type.
#pragma once

#include <string>
#include <vector>

struct SoundTag {
  int type;  // SF_STR_TITLE ...
  std::string text;
};

using SoundTags = std::vector<SoundTag>;
