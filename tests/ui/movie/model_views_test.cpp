// The parameter text of the game's placeholders: each pair goes to the first property name that begins with its name.
#include "ui/movie/model_views.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

TEST(ObjectProperties, APairGoesToTheFirstNameThatBeginsWithItsName)
{
    struct Case {
        const char* text;
        ObjectProperty property;
        float value;
    };
    const Case kCases[] = {
        {"_scale=50&_offsetX=10", kPropScale, 50},
        {"_scale=50&_offsetX=10", kPropOffsetX, 10},
        {"_sc=50", kPropScale, 50},                                      // a shortened name takes the first it begins
        {"_valueX=2", kPropValue, -1},                                   // a longer name matches nothing
        {"junk&_value=2&_zrotation", kPropValue, 2},                     // pairs without a value are passed over
        {"_value=-3", kPropValue, -3},                                   // a sign is read
        {"_value=7.9", kPropValue, 7},                                   // an integer: what follows is left
        {"_ObjAlpha=abc", kPropAlpha, 0},                                // no digits read as 0
        {"_value=1234567890123456789", kPropValue, 123456789012345.0f},  // fifteen characters at most
        {"_z=30&_x=20", kPropXRotation, 20},
    };
    for (const Case& c : kCases) {
        ObjectValues values = kObjectPropertyDefaults;
        ParseObjectProperties(c.text, kObjectPropertyNames, values);
        EXPECT_FLOAT_EQ(values[c.property], c.value) << c.text;
    }
}

TEST(ObjectProperties, OnlyTheNamesGivenAreFilled)
{
    ObjectValues values = kObjectPropertyDefaults;
    ParseObjectProperties("_value=4&_scale=20", std::span(kObjectPropertyNames).first(1), std::span(values).first(1));
    EXPECT_FLOAT_EQ(values[kPropValue], 4);
    EXPECT_FLOAT_EQ(values[kPropScale], 100) << "the scale is not among the names asked for";
}

}  // namespace
}  // namespace ui
