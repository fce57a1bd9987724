#pragma once
#include <string>

// The page around the browser build (app/web/): what it was asked for, and
// what it should know. Only the browser build has these.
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

}  // namespace engine::browser
