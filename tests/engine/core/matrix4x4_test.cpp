#include "engine/core/matrix4x4.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace tf {
namespace {

float largest_element(const Matrix4x4& m) {
    float largest = 0;
    for (float v : m.m)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

// a * b against identity, allowing float rounding in proportion to the sizes multiplied.
void expect_product_is_identity(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 product = a * b, id = Matrix4x4::identity();
    float tolerance = 1e-6f * largest_element(a) * largest_element(b);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], id.m[i], tolerance) << "element " << i << "\n" << product;
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    EXPECT_EQ(t.at(0, 3), 1);
    EXPECT_EQ(t.at(2, 3), 3);
    EXPECT_EQ(t.get_column(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.get_row(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.transpose().at(3, 0), 1);
    EXPECT_EQ(t.get_position(), Vector3(1, 2, 3));
}

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    const Matrix4x4 cases[] = {
        Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {2, 2, 2}),
        Matrix4x4::trs({-50, 0.5f, 1000}, Quaternion::euler(-80, 190, 5), {0.1f, 3, -1}),
        Matrix4x4::perspective(60, 16.0f / 9, 0.3f, 1000),
    };
    for (const Matrix4x4& m : cases) {
        expect_product_is_identity(m, m.inverse());
        expect_product_is_identity(m.inverse(), m);
    }
    EXPECT_EQ(Matrix4x4::scale({1, 0, 1}).inverse(), Matrix4x4::zero()); // singular
    EXPECT_FLOAT_EQ(Matrix4x4::scale({2, 3, 4}).determinant(), 24);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    // (1,0,0) scaled to (2,0,0), turned from right to back: (0,0,-2), then moved by (1,2,3).
    EXPECT_EQ(m.multiply_point({1, 0, 0}), Vector3(1, 2, 1));
    EXPECT_EQ(m.multiply_point3x4({1, 0, 0}), Vector3(1, 2, 1));
    // Directions ignore the translation: forward turns to right, doubled.
    EXPECT_EQ(m.multiply_vector({0, 0, 1}), Vector3(2, 0, 0));
    // Composition applies the right-hand matrix first.
    Matrix4x4 ts = Matrix4x4::translate({5, 0, 0}) * Matrix4x4::scale({3, 3, 3});
    EXPECT_EQ(ts.multiply_point({1, 1, 1}), Vector3(8, 3, 3));
    EXPECT_EQ(m * Vector4(1, 0, 0, 1), Vector4(1, 2, 1, 1));
}

TEST(Matrix4x4, DecomposesRotationAndScale) {
    Quaternion q = Quaternion::euler(25, -60, 110);
    Matrix4x4 m = Matrix4x4::trs({4, 5, 6}, q, {2, 0.5f, 3});
    EXPECT_EQ(m.rotation(), q);
    EXPECT_EQ(m.lossy_scale(), Vector3(2, 0.5f, 3));
    EXPECT_EQ(m.get_position(), Vector3(4, 5, 6));
    EXPECT_EQ(Matrix4x4::rotate(q).multiply_vector({1, -2, 3}), q * Vector3(1, -2, 3));
    EXPECT_TRUE(Matrix4x4::identity().is_identity());
}

TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
    // fov 90 and aspect 1: the frustum edge at the near plane is at x = near.
    Matrix4x4 p = Matrix4x4::perspective(90, 1, 1, 10);
    EXPECT_EQ(p.multiply_point({0, 0, -1}), Vector3(0, 0, -1));
    EXPECT_EQ(p.multiply_point({0, 0, -10}), Vector3(0, 0, 1));
    EXPECT_EQ(p.multiply_point({1, -1, -1}), Vector3(1, -1, -1));
    EXPECT_EQ(p.multiply_point({10, 10, -10}), Vector3(1, 1, 1));
    EXPECT_EQ(p.at(3, 2), -1);
    // A wide aspect squeezes x.
    Matrix4x4 wide = Matrix4x4::perspective(90, 2, 1, 10);
    EXPECT_EQ(wide.multiply_point({2, 1, -1}), Vector3(1, 1, -1));

    Matrix4x4 o = Matrix4x4::ortho(-2, 2, -1, 1, 0.1f, 100);
    EXPECT_EQ(o.multiply_point({2, 1, -0.1f}), Vector3(1, 1, -1));
    EXPECT_EQ(o.multiply_point({-2, -1, -100}), Vector3(-1, -1, 1));
}

TEST(Matrix4x4, LookAtPlacesAndFacesTheTarget) {
    Matrix4x4 m = Matrix4x4::look_at({1, 0, 0}, {6, 0, 0});
    EXPECT_EQ(m.rotation(), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(m.multiply_point({0, 0, 2}), Vector3(3, 0, 0));
    // The inverse takes world points into the looker's space: the target is straight ahead.
    EXPECT_EQ(m.inverse().multiply_point({6, 0, 0}), Vector3(0, 0, 5));
}

} // namespace
} // namespace tf
