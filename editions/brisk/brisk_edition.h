#pragma once

#include "engine/edition.h"
#include "sdk/vst/aeffect.h"

class Plugin;

const Edition& briskEdition();

// A new VeloraBrisk effect with its editor, on the host callback.
Plugin* createBrisk(audioMasterCallback audioMaster);
