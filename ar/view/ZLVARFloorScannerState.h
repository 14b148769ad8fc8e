#pragma once

// Where the floor scan of the AR screen stands: not shown, asking the user to tap Start, or looking for
// the floor.
enum class ZLVARFloorScannerState { off, waitingForStart, scanning };
