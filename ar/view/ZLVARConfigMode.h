#pragma once

// A preset of the path configuration editor (ZLVARPathConfigViewController); kept, read by nothing.
enum class ZLVARConfigMode { bigSpheres, smallSpheres, custom };
