#pragma once

class ZLVARFloorScannerController;

// What the floor scanner tells the AR screen, its one delegate, on the main thread.
class ZLVARFloorScannerDelegate {
public:
    virtual ~ZLVARFloorScannerDelegate() = default;

    // The scan has ended, with the floor found or after the time limit: the screen moves on to showing
    // the path (which in turn sets the scanner's state to off).
    virtual void floorScannerDidFinishScanning(ZLVARFloorScannerController& scanner) = 0;
};
