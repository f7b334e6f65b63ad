#pragma once
// Test support: a fresh headless engine per test, run with a fixed step, and hooks that turn
// logged bugs and bad data into test failures.
//
//   EngineTest           gtest fixture: `engine`, step(n), run_for(seconds), dt (1/60 by default)
//   ExpectBadData        scope in which bad-data reports are expected (and counted), not failures
//   EventLog             records callback names in order, for lifecycle tables

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf::test {

/// Installs hooks that fail the running test on a bad-data report or a failed assertion.
void install_failure_hooks();

/// While alive, bad-data reports are collected instead of failing the test.
class ExpectBadData {
public:
    ExpectBadData();
    ~ExpectBadData();
    const std::vector<std::string>& reports() const { return reports_; }
    bool any_contains(std::string_view text) const;

private:
    std::vector<std::string> reports_;
    ErrorHook previous_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Runs n frames of `dt`.
    void step(int n = 1);
    /// Runs frames of `dt` until at least `seconds` of real time have passed.
    void run_for(double seconds);
    /// Registers a scene made by `build` and switches to it (takes one frame).
    void load(const std::string& name, std::function<void(Scene&)> build);

    double dt = 1.0 / 60.0;
    std::unique_ptr<Engine> engine;
};

/// Records events in order.
struct EventLog {
    std::vector<std::string> events;
    void add(std::string e) { events.push_back(std::move(e)); }
    void clear() { events.clear(); }
};

} // namespace tf::test
