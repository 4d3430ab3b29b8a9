#pragma once
// Scenario steps for the photo picker chain, which no screen of the app opens:
//
//   photo-picker               presents the picker over the screen in front
//   expect-picked W H          the picker handed over a picture of W × H pixels (and closed)
//
// The host installs them beside the platform's steps.
void installPhotoScenarioSteps();
