#pragma once

// Which way a portal change takes the user: to a higher level index, a lower one, or neither (the same
// level, as between buildings).
enum class ZLVARViewPortalChangeLevelDirection { up, down, unknown };
