#pragma once

// The platform's built-in animation curves.
enum class ZLVViewAnimationCurve { easeInOut, easeIn, easeOut, linear };
