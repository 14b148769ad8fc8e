#pragma once

#include <functional>

// Running work on the platform's main thread (the installed main loop's). Neither defers work when it
// is already on the main thread, so the synchronous one cannot deadlock there. An absent callback does
// nothing; so does any callback while no main loop is installed, with an error line.

// Runs `block` at once when called on the main thread; otherwise posts it and returns without waiting.
void ZLVDispatchAsyncOnMainQueue(const std::function<void()>& block);

// Runs `block` at once when called on the main thread; otherwise posts it and returns once it has run.
// When the main loop is not running it gives up after the loop's bounded wait, with the loop's error
// line, and `block` never runs.
void ZLVDispatchSyncOnMainQueue(const std::function<void()>& block);
