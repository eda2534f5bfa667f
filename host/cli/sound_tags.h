// What an audio file says about its audio, carried from IN to OUT: the text
// tags (title, artist, album, comment, date and the like, by libsndfile's
// SF_STR_* type) and a Broadcast WAV's 'bext' chunk (description,
// originator, time reference: the take's place on a timeline).
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

struct SoundTag {
  int type;  // SF_STR_TITLE ...
  std::string text;
};

// libsndfile's SF_BROADCAST_INFO with room for a long coding history.
struct BroadcastInfo {
  SF_BROADCAST_INFO_VAR(16384) fields;
};

struct SoundTags {
  std::vector<SoundTag> texts;
  std::vector<BroadcastInfo> broadcast;  // the 'bext' chunk, when there is one
};
