#pragma once
// quillon::LabelProtocol: the text interface every label kind answers.
#include <string>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& label) = 0;
    virtual const std::string& getString() const = 0;
};

NS_QL_END
