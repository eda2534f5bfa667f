// The keys of an edition's preferences that hold the default bank and the
// default program the user stored in the preset bar.  The plug-in starts
// with them; velora-host reads them to say where a run's program came from.
#pragma once

inline constexpr const char kDefaultBankKey[] = "DefaultBank";
inline constexpr const char kDefaultPresetKey[] = "DefaultPreset";
