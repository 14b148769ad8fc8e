#pragma once

// The look of the status bar a view controller asks for (the platform's status-bar styles).
enum class ZLVStatusBarStyle { defaultStyle, lightContent, darkContent };
