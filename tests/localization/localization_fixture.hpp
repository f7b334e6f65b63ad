#pragma once
// Shared set-up of the localization tests: a content folder of their own, a device language, and
// the run-wide state of both language layers reset between tests.

#include <filesystem>
#include <string>

#include "support/engine_fixture.hpp"

namespace loc_test {

class LocalizationTest : public tf::test::EngineTest {
protected:
    LocalizationTest();
    ~LocalizationTest() override;

    /// Writes content/<file> in this test's own content folder and loads resources from there.
    void write_content(const std::string& file, const std::string& text);
    /// A fresh engine (empty preferences) on the same content folder, device language English.
    void restart();
    /// The language the device reports from now on.
    void set_device_language(const std::string& name);

    std::filesystem::path content_dir;
};

/// A small language document: English, German and Thailand texts for a few keys.
extern const char* const small_doc;

} // namespace loc_test
