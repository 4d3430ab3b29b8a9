#pragma once
// Scenario steps for the photo picker chain, which no screen of the app opens:
//
//   photo-picker               presents the picker over the screen in front
//   expect-picked W H          the picker handed over a picture of W × H pixels (and closed)
//   wait-beautify [SECONDS]    until the beautify screen in front has its smoothing and whitening
//                              back from its own thread (real time, at most 60 s), then SECONDS
//                              (1.5 by default) on the clock for the progress HUD to go
//
// The host installs them beside the platform's steps.
void installPhotoScenarioSteps();
