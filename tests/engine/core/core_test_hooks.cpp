// Every test in this program fails on a bad-data report unless it expects one (test::ExpectBadData).

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace {

class FailOnBadData : public ::testing::Environment {
public:
    void SetUp() override { tf::test::install_failure_hooks(); }
};

[[maybe_unused]] ::testing::Environment* const g_fail_on_bad_data =
    ::testing::AddGlobalTestEnvironment(new FailOnBadData);

} // namespace
