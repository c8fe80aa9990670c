// A sprite's size comes from its SVG root's width and height; 100 px make one world unit.

#include <gtest/gtest.h>

#include "Assets.h"

namespace lh::test {
namespace {

struct SizeCase {
    const char* svg;
    float width, height;  // 0 when the picture has no usable size
};

class SvgSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSizes, AreReadFromTheRootElementOnly) {
    auto size = SvgSize(GetParam().svg);
    if (GetParam().width == 0) {
        EXPECT_FALSE(size.has_value());
        return;
    }
    ASSERT_TRUE(size.has_value());
    EXPECT_FLOAT_EQ(size->first, GetParam().width);
    EXPECT_FLOAT_EQ(size->second, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSizes,
    ::testing::Values(SizeCase{R"(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="150">)", 220, 150},
                      SizeCase{R"(<?xml version="1.0"?><svg height='40px' width = "12.5px" >)", 12.5f, 40},
                      SizeCase{R"(<svg stroke-width="6" width="30" line-height="9" height="20">)", 30, 20},
                      SizeCase{R"(<svg viewBox="0 0 100 100" width="300" height="300">)", 300, 300},
                      SizeCase{R"(<svg width="100"><rect height="5"/></svg>)", 0, 0},
                      SizeCase{R"(<svg width="0" height="10">)", 0, 0},
                      SizeCase{R"(<svg width="50%" height="10">)", 0, 0},
                      SizeCase{R"(<rect width="5" height="5"/>)", 0, 0},
                      // Files cut off inside the root element.
                      SizeCase{R"(<svg xmlns="http://www.w3.org/2000/svg" width="1)", 0, 0},
                      SizeCase{R"(<svg height="7" width="1p)", 0, 0},
                      SizeCase{R"(<svg height="7" width=")", 0, 0}));

}  // namespace
}  // namespace lh::test
