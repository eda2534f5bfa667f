// The whole GUI kit in one include.
#pragma once

#include "aeffguieditor.h"
#include "cbitmap.h"
#include "cbuttons.h"
#include "cdrawcontext.h"
#include "cfileselector.h"
#include "cframe.h"
#include "cknob.h"
#include "coptionmenu.h"
#include "cparamdisplay.h"
#include "ctextedit.h"
#include "desktop_dialogs.h"
#include "headless_window.h"
#include "vst_keys.h"
