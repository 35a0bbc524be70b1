#pragma once
// The share service's result handlers. The service calls them on a thread of
// its own; each copies the answer and posts all its work to the game thread.
#include "sdk/ShareService.h"

// The answer to a sign-in (user information of Facebook or Google+).
void getUserResultHandler(int request, int state, int platform, const sdk::ShareDict& userInfo);
// The answer of the share menu.
void shareMenuResultHandler(int request, int state, int platform, const sdk::ShareDict& result);

// The game-thread part of getUserResultHandler.
void applySignInAnswer(int state, int platform, const sdk::ShareDict& userInfo);
// The game-thread part of shareMenuResultHandler.
void applyShareAnswer(int state);
