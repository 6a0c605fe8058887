#pragma once

// Test doubles of every outside system, for the whole team. Include this header and declare
//
//     qk::test::TestServices doubles;               // one of each double below
//     SomeWindow window(state, deployment, doubles.services);
//
// then script or inspect the doubles through its public members:
//
//   clock    FakeClock            advance(s); setAutoStep(s) moves it on every reading so waits end
//   random   FakeRandom           script({0.25, 0.5}); then setFallback(v) forever; reseeds()
//   boxes    ScriptedMessageBoxes expect(text, icon, buttons, answer) in order; unexpected boxes fail
//   pointer  FakePointer          current(), history()
//   process  FakeProcessServices  name/folder/arguments/environment fields; copies(), starts();
//                                 endProcessNow throws ProcessEnded (catch it with EXPECT_THROW)
//   windows  FakeTopLevelWindows  add(title, ownProcess); closeRequests()
//   desktop  FakeDesktop          urls()
//   http     ScriptedTransport    replyNext / replyOnce / replyAlways / fail*; requests(); unscripted fails
//
// The scripted doubles check at destruction that every declared box and reply was used.

#include "app/Services.h"
#include "support/FakeClock.h"
#include "support/FakeDesktop.h"
#include "support/FakePointer.h"
#include "support/FakeProcessServices.h"
#include "support/FakeRandom.h"
#include "support/FakeTopLevelWindows.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/ScriptedTransport.h"

namespace qk::test {

struct TestServices {
    TestServices() = default;
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    FakeClock clock;
    FakeRandom random;
    ScriptedMessageBoxes boxes;
    FakePointer pointer;
    FakeProcessServices process;
    FakeTopLevelWindows windows;
    FakeDesktop desktop;
    ScriptedTransport http;
    Services services{clock, random, boxes, pointer, process, windows, desktop, http};
};

} // namespace qk::test
