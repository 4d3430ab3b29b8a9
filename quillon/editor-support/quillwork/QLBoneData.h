#pragma once
// A bone's record: its rest transform (the base part), parent and displays.
#include <string>

#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLBaseData.h"
#include "quillon/editor-support/quillwork/QLDisplayData.h"

namespace quillwork {

class BoneData : public BaseData {
public:
    static BoneData* create();
    virtual bool init() { return true; }
    void addDisplayData(DisplayData* displayData) { displayDataList.pushBack(displayData); }
    DisplayData* getDisplayData(int index) { return displayDataList.at(index); }

    std::string name;
    std::string parentName;
    quillon::Vector<DisplayData*> displayDataList;
};

}  // namespace quillwork
