#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace mw {

// Platform facts the start checks test; tests feed any values they like.
struct PlatformVersion {
    int platformId = 2; // 1: the 95 family, 2: the NT family, anything else refused
    int major = 0;
    int minor = 0;
};

struct DiskGeometry {
    std::uint64_t sectorsPerCluster = 0;
    std::uint64_t bytesPerSector = 0;
    std::uint64_t freeClusters = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    virtual PlatformVersion platformVersion() = 0;
    // nullopt when the file system cannot be asked.
    virtual std::optional<DiskGeometry> diskGeometry(const QString& root) = 0;
};

} // namespace mw
