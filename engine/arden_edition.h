#pragma once

#include "sdk/vst/aeffect.h"

class Plugin;

// A new VeloraArden effect with its editor, on the host callback.
Plugin* createArden(audioMasterCallback audioMaster);
