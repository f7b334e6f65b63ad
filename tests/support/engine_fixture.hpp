#pragma once
// Test support: a fresh headless engine per test, run with a fixed step, and hooks that turn
// logged bugs and bad data into test failures.
//
//   headless_backends()  what a headless run gets: a Bullet world, the silent audio device, the
//                        in-memory save store, no picture codec, an offline network
//   EngineTest           gtest fixture: `engine` (headless, randomness seeded with test_seed),
//                        step(n), run_for(seconds), dt (1/60 by default)
//   ExpectBadData        scope in which bad-data reports are expected (and counted), not failures
//   ExpectAssert         scope in which failed assertions are expected (and counted), not failures
//   EventLog             records callback names in order, for lifecycle tables

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace tf::test {

/// The headless backend set of tests.
EngineBackends headless_backends();

/// The seed EngineTest gives the engine's randomness, so every test repeats.
inline constexpr std::uint64_t test_seed = 0x7E57;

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

/// While alive, failed assertions are collected instead of failing the test; the assertion still
/// throws std::logic_error so that the code that hit it stops there.
class ExpectAssert {
public:
    ExpectAssert();
    ~ExpectAssert();
    const std::vector<std::string>& reports() const { return reports_; }
    bool any_contains(std::string_view text) const;

private:
    std::vector<std::string> reports_;
    ErrorHook previous_;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : EngineTest(headless_backends()) {}
    /// An engine made from other backends (a test that needs a real picture codec, say).
    explicit EngineTest(EngineBackends backends);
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
