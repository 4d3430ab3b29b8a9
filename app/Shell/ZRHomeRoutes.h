#pragma once
// The shell's table of the router (ZRHomeRouter, app/Foundation): the code that opens each
// screen by its name. The shell sees every screen; the screens see only the router.

class ZRHomeRoutes {
public:
    // Makes these the router's default entries and resets the router to them (at start-up, in
    // the gallery and in test fixtures). Main thread only.
    static void install();
};
