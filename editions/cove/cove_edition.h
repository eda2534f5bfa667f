#pragma once

#include "engine/edition.h"
#include "sdk/vst/aeffect.h"

class Plugin;

const Edition& coveEdition();

// A new VeloraCove effect with its editor, on the host callback.
Plugin* createCove(audioMasterCallback audioMaster);
