// Feeds arbitrary bytes to the AR path configuration manager as its file of the view assets. The manager
// always has a current configuration (one of the file's, or the all-default one), and every layer kept
// has its counts.
#include "ViewAssetsFuzzFolder.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "engine/core/__ZLVLogger.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string configurationPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    const std::string assets = viewAssetsFuzzFolder("ar-path") + "/" + ZLVARPathConfigurationManager::kFolder;
    std::filesystem::create_directories(assets);
    configurationPath = assets + "/" + ZLVARPathConfigurationManager::kFileName + "." +
                        ZLVARPathConfigurationManager::kFileType;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(configurationPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const ZLVARPathConfigurationManager manager;
    if (!manager.currentConfiguration()) {
        std::abort();
    }
    for (const auto& configuration : manager.configurations()) {
        for (const auto& layer : configuration->layers()) {
            if (!layer || !layer->grid() || !layer->density()) {
                std::abort();
            }
            (void)layer->leastObjectCount();
            (void)layer->greatestObjectCount();
        }
    }
    return 0;
}
