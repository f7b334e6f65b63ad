// Content pictures: a missing or unsafe name gives a plain sprite and one report, cached by name.
#include <gtest/gtest.h>

#include "engine/render/picture.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

class PictureTest : public test::EngineTest {};

TEST_F(PictureTest, MissingAndUnsafeNamesGiveAPlainSpriteReportedOnce) {
    test::ExpectBadData bad;
    for (const char* name : {"nowhere/NoSuchPicture", "../escape"}) {
        SpriteRef first = load_picture(*engine, name);
        ASSERT_TRUE(first) << name;
        EXPECT_EQ(first->texture, nullptr) << name;
        EXPECT_EQ(load_picture(*engine, name), first) << name;
    }
    EXPECT_EQ(bad.reports().size(), 2u);
    EXPECT_TRUE(bad.any_contains("../escape"));
}

} // namespace
} // namespace tf
