#pragma once
// Scenario steps for what reaches the app from outside, and the web view's page text for
// `expect` and `tap`. installScenarioSteps() adds them to phone::ScenarioRunner; the host calls
// it at start-up and tests in SetUp, after the UI state's reset (which drops them):
//
//   push "有人给你点赞"                 a remote notification with this alert text
//   push-json "{\"aps\": {...}}"        a remote notification with this payload
//   push-message "content" "{...}"      a custom message (extras as JSON, optional)
//   open-url "zestrelapp://invitation?accId=7"   another app opens this URL
//   shortcut "Run"                      the home-screen shortcut of this type is chosen
//   background / foreground             the user leaves the app / comes back to it
//   share-result success|fail|cancel    the outcome of the next share
//   login-result success|fail|cancel    the outcome of the next platform login
//   photo-access granted|denied         how the user answers the photo library's question
//   camera-access granted|denied        how the user answers the camera's question
//   photos "DIR"                        the photo library is served from DIR from now on
//   camera "FILE"|"DIR"|pattern         what the camera sees: a picture, a folder of frames, bars
//   wait-photos [SECONDS]               waits until pictures and captures asked for have come
//                                       (real time), then SECONDS (0.5) on the clock
//   pinch X Y FROM TO SECONDS           two fingers about (X, Y), FROM points apart, to TO apart
//   rotate X Y RADIUS FROM TO SECONDS   two fingers RADIUS from (X, Y) on either side, turning
//                                       from FROM to TO degrees (clockwise on screen)
//   await "text" [seconds]              waits in real time (10 s unless given) for a server's
//                                       reply to put the text on screen; the clock stays
namespace phone {

void installScenarioSteps();

}  // namespace phone
