#pragma once

#include "engine/edition.h"
#include "sdk/vst/aeffect.h"

class Plugin;

const Edition& ardenEdition();

// A new VeloraArden effect with its editor, on the host callback.
Plugin* createArden(audioMasterCallback audioMaster);
