// The host hides the editor's window, on a virtual display: its own window
// unmapped, or the editor's, while the right button locates a band.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "editions/arden/arden_edition.h"
#include "tests/support/effect_test_base.h"
#include "tests/support/virtual_display.h"
// After gtest: Xlib defines macros such as None and Bool.
#include "tests/support/x11_probe.h"

namespace {

using HostHidesTheWindow = VirtualDisplayTest;

// Idles the editor until done answers true, for at most five seconds (a
// loaded machine may take that long).
bool idleUntil(AEffect* effect, const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
    if (done()) return true;
    usleep(5000);
  }
  return false;
}

// The pointer grab goes with the window, so no release will reach the
// press: the locate ends as it does when the window closes.  An unmapped
// parent sends the editor's window no event at all.
TEST_F(HostHidesTheWindow, AnUnmapDuringARightPressEndsTheLocate) {
  Display* host = XOpenDisplay(xvfb.name.c_str());
  ASSERT_NE(host, nullptr);
  for (const bool editorsOwn : {false, true}) {
    SCOPED_TRACE(editorsOwn ? "the editor's window unmapped" : "the host's window unmapped");
    RecordingHost recorder;
    Plugin* plugin = makeRecorded(recorder, [] { return createArden(&RecordingHost::callback); });
    AEffect* effect = plugin->getAeffect();
    const Window parent = x11HostWindow(host, 750, 509);
    ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, x11Parent(parent), 0.0f), 1);
    Window child = 0;
    ASSERT_EQ(x11Children(host, parent, &child), 1u);

    // The right button down on band 1's frequency knob.
    x11Button(host, child, ButtonPress, 98, 319, Button3);
    XSync(host, False);
    ASSERT_TRUE(idleUntil(effect, [&] { return plugin->getLocatedBand() == 0; }));

    XUnmapWindow(host, editorsOwn ? child : parent);
    XSync(host, False);
    EXPECT_TRUE(idleUntil(effect, [&] { return plugin->getLocatedBand() == -1; }));

    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    XDestroyWindow(host, parent);
  }
  XCloseDisplay(host);
}

}  // namespace
