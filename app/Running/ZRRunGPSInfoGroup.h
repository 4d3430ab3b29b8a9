#pragma once
// A run of consecutive track points that the result map draws as one overlay: a solid line
// coloured by speed (gradient), or a grey dashed connector of two points across a gap.
#include <memory>
#include <vector>

class ZRRunningGPSInfo;

struct ZRRunGPSInfoGroup {
    std::vector<std::shared_ptr<ZRRunningGPSInfo>> gpsInfos;
    bool gradient = true;
};
using ZRRunGPSInfoGroupPtr = std::shared_ptr<ZRRunGPSInfoGroup>;
