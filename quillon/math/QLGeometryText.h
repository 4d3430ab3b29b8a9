#pragma once
// Points, sizes and rectangles from their brace-and-comma text: "{x,y}" and "{{x,y},{w,h}}".
// Text of any other form gives the zero value; nothing is logged.
#include <string>

#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

Vec2 PointFromString(const std::string& str);
Size SizeFromString(const std::string& str);
Rect RectFromString(const std::string& str);

NS_QL_END
