#pragma once

// Which simulated walk the debug auto-path generator (ZLVARAutoPathController) runs.
enum class ZLVARAutoPathMode {
    standard,
    levelChange,
    levelChangeCancel,
    buildingChange,
    pathCorrections,
    staticPath
};
