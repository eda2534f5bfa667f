#pragma once

#include "presets/preset_record.h"

// Fills the store's 21 programs with the factory programs.
void fillFactoryPresets(PresetRecord (&store)[kNumPrograms]);
