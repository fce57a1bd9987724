#pragma once
#include <string>

// The page around the browser build (app/web/): what it was asked for, and
// what it should know. Only the browser build has these.
namespace engine {
class ScreenKeyboard;
}

namespace engine::browser {

// The page address's query, without the '?' ("level=7&dump=console").
std::string pageQuery();

// Starts copying the lasting folder (the store) to the browser's storage;
// copies asked for while one runs are folded into one more after it.
void saveFilesSoon();

// Tells the page that the game drew its first frame.
void reportFirstFrame();

// Tells the page that the game ended with this exit status.
void reportExit(int status);

// The page covers the game (a phone held upright is asked to turn).
bool pageCovered();

// The page's text field stands in for the phone's own keyboard: focused
// while a session is typed into, its text going to the session as typed,
// Enter confirming. Called once a frame.
void followKeyboard(const ScreenKeyboard& keyboard);

}  // namespace engine::browser
