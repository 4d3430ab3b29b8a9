#pragma once
// A restless user's steps over the demo world, made at random for the runs that look for faults
// (scripts/monkey.sh, the `monkey_seed_*` tests): taps anywhere, on the screens' own words and on
// their buttons without words (the game map's among them), double taps, swipes, drags, holds, pinches and turns, typing (Chinese, emoji, 3,000 characters,
// nothing at all), waits, alerts answered, the way back, pushes and messages, links, the "Run"
// shortcut, trips to the background, the photo library's and the camera's answers, what the
// camera sees, and the outcomes of shares and logins.
//
// They are scenario lines (phone/ui/ScenarioRunner.h, phone/services/ScenarioSteps.h), run by
// `zestrel --scenario FILE --skip-failed-steps`: a tap on a word not on screen or
// typing with no text field is skipped, a fault of the app ends the run. A seed gives the same
// lines on every machine (its own generator, no library distribution), so a failing seed is
// replayed from its number, and shrunk by cutting lines from its file.
#include <cstdint>
#include <string>
#include <vector>

namespace zestrel::testing {

// `count` steps of the seed; a step is one line, but for a double tap (two taps) and a trip to
// the background (three: away, a wait, back).
std::vector<std::string> randomSteps(std::uint64_t seed, int count);

// The steps as a scenario file, with a first line naming the seed and the count.
std::string randomScenario(std::uint64_t seed, int count);

}  // namespace zestrel::testing
