/*
 * Hooks turn trouble reported by the engine into failures of the running test, and EngineTest owns
 * one headless engine for them to watch. Its constructor installs the failing hooks before it
 * builds and seeds the engine, so trouble during construction already counts. An expectation scope
 * swaps in a collecting hook and puts the previous one back when it ends. Nested scopes must
 * therefore end in the reverse order of their start.
 */
#include "support/engine_fixture.hpp"

#include "app/backends.hpp"

namespace tf::test {

// Bad data only adds a failure and lets the caller carry on; a failed assertion also throws, so
// the code that hit it goes no further.
void install_failure_hooks() {
    set_bad_data_hook([](std::string_view where, std::string_view what) {
        ADD_FAILURE() << "bad data reported: " << where << ": " << what;
    });
    set_assert_hook([](std::string_view where, std::string_view what) {
        ADD_FAILURE() << "assertion failed: " << where << ": " << what;
        throw std::logic_error(std::string(what));
    });
}

EngineBackends headless_backends() {
    return app::headless_backends(/*offline=*/true);
}

ExpectAssert::ExpectAssert() {
    // The hook captures this, so it must not outlive the object; the destructor puts the previous
    // hook back.
    previous_ = set_assert_hook([this](std::string_view where, std::string_view what) {
        reports_.push_back(std::string(where) + ": " + std::string(what));
        throw std::logic_error(std::string(what));
    });
}

ExpectAssert::~ExpectAssert() {
    set_assert_hook(previous_);
}

bool ExpectAssert::any_contains(std::string_view text) const {
    for (auto& r : reports_)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

ExpectBadData::ExpectBadData() {
    previous_ = set_bad_data_hook([this](std::string_view where, std::string_view what) {
        reports_.push_back(std::string(where) + ": " + std::string(what));
    });
}

ExpectBadData::~ExpectBadData() {
    set_bad_data_hook(previous_);
}

bool ExpectBadData::any_contains(std::string_view text) const {
    for (auto& r : reports_)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

EngineTest::EngineTest(EngineBackends backends) {
    install_failure_hooks();
    spdlog::set_level(spdlog::level::warn);
    engine = std::make_unique<Engine>(std::move(backends));
    engine->random().seed(test_seed);
}

EngineTest::~EngineTest() {
    engine.reset();
}

void EngineTest::step(int n) {
    for (int i = 0; i < n; ++i)
        engine->step(dt);
}

void EngineTest::run_for(double seconds) {
    double t = 0;
    // The small tolerance absorbs rounding in the summed dt, which could otherwise add a frame.
    // With dt 1/64, 0.5 seconds is 32 frames.
    while (t < seconds - 1e-9) {
        engine->step(dt);
        t += dt;
    }
}

void EngineTest::load(const std::string& name, std::function<void(Scene&)> build) {
    engine->scenes().register_scene(name, std::move(build));
    engine->scenes().load_scene(name);
    // One frame runs so that the scene is switched before the test goes on.
    step();
}

} // namespace tf::test
