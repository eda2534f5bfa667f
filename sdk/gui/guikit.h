// The whole GUI kit in one include.
#pragma once

#include "sdk/gui/aeffguieditor.h"
#include "sdk/gui/cbitmap.h"
#include "sdk/gui/cbuttons.h"
#include "sdk/gui/cdrawcontext.h"
#include "sdk/gui/cfileselector.h"
#include "sdk/gui/cframe.h"
#include "sdk/gui/cknob.h"
#include "sdk/gui/coptionmenu.h"
#include "sdk/gui/cparamdisplay.h"
#include "sdk/gui/ctextedit.h"
#include "sdk/gui/desktop_dialogs.h"
#include "sdk/gui/headless_window.h"
#include "sdk/gui/vst_keys.h"
