/*
 * Names a task type; a number matching neither case falls out to "N/A".
 */
#include "engine/backend/__ZLVHttpTaskType.h"

std::string __ZLVHttpTaskTypeToString(__ZLVHttpTaskType taskType) {
    switch (taskType) {
    case __ZLVHttpTaskType::Data:
        return "Data";
    case __ZLVHttpTaskType::Download:
        return "Download";
    }
    return "N/A";
}
