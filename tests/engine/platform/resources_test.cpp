// Text assets: lookup order under the content folder and the asset name rules.
#include "engine/platform/resources.hpp"

#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace tf {
namespace {

namespace fs = std::filesystem;

// Each test gets a freshly written content tree, and the tree is removed again afterwards. Pairs
// of files with the same stem, such as both and both.txt, exist so that a wrong lookup order
// returns the wrong text.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        base_ = fs::temp_directory_path() / ("tf_resources_test_" + std::to_string(getpid()));
        root_ = base_ / "content";
        // Process ids are reused, so files left by a run that ended early must go before the new
        // ones are written.
        fs::remove_all(base_);
        write("languageDoc.xml", "<choco/>");
        write("levels/forest.json", "{\"level\": 1}");
        write("plain", "no extension");
        write("both", "bare name");
        write("both.txt", "with .txt");
        write("order.json", "json");
        write("order.xml", "xml");
        write("table.csv", "a,b");
        write("v1..2.txt", "dots inside a name are fine");
        write("empty.txt", "");
        // An empty folder whose name is well formed: the path exists, yet loading it must give
        // nothing.
        fs::create_directories(root_ / "folder");
        // Bad names must be refused before the file system is asked: this one would exist.
        write("../outside.txt", "outside");
        test::install_failure_hooks(); // any unexpected bad-data report fails the test
    }
    void TearDown() override { fs::remove_all(base_); }
    void write(const std::string& name, const std::string& text) {
        const fs::path path = root_ / name;
        // A file stream does not create folders, so the parent comes first. For "../outside.txt"
        // the parent is base_, one level above the content folder.
        fs::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // test reads it.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(ResourcesTest, FindsTextByNameTryingExtensionsInOrder) {
    const Resources resources(root_);
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"languageDoc", "<choco/>"},
        {"languageDoc.xml", "<choco/>"},
        {"levels/forest", "{\"level\": 1}"},
        {"plain", "no extension"},
        {"both", "bare name"}, // the bare name wins over an extension
        {"order", "xml"},      // .xml is tried before .json
        {"table", "a,b"},
        {"v1..2", "dots inside a name are fine"},
        {"./plain", "no extension"},
        {"empty", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resources.load_text(c.name), c.text) << c.name;
}

TEST_F(ResourcesTest, MissingAssetIsNotBadData) {
    const Resources resources(root_);
    EXPECT_EQ(resources.load_text("nothing"), std::nullopt);
    EXPECT_EQ(resources.load_text("folder"), std::nullopt); // a folder is not an asset
    EXPECT_EQ(resources.load_text("levels/desert"), std::nullopt);
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheContentFolder) {
    const Resources resources(root_);
    // The last entry needs its explicit length of 10 (5 + 1 + 4 characters). Without it the string
    // would end at the zero byte and become "plain", which is a good name.
    const std::string refused[] = {
        "",
        "../outside",
        "..",
        "levels/../../outside",
        "levels/..",
        (root_ / "plain").string(), // absolute
        "/etc/passwd",
        "levels\\forest",
        std::string("plain\0.txt", 10),
    };
    for (const std::string& name : refused) {
        // The recorder is made anew for each name, so the check and the load together must produce
        // exactly one report per name.
        test::ExpectBadData bad_data;
        EXPECT_FALSE(is_valid_resource_name(name)) << name;
        EXPECT_EQ(resources.load_text(name), std::nullopt) << name;
        EXPECT_EQ(bad_data.reports().size(), 1u) << name;
    }
}

TEST(DefaultContentRoot, EnvironmentVariableWinsWhenItIsAFolder) {
    const char* old = std::getenv("TUSKFALLOW_CONTENT");
    // The value is copied because a later setenv may invalidate the pointer from getenv.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const fs::path folder = fs::temp_directory_path() / ("tf_content_root_" + std::to_string(getpid()));
    fs::create_directories(folder);

    setenv("TUSKFALLOW_CONTENT", folder.c_str(), 1);
    EXPECT_EQ(default_content_root(), folder);
    setenv("TUSKFALLOW_CONTENT", (folder / "missing").c_str(), 1);
    // Only the refusal of a missing folder is pinned here, not which folder is chosen instead.
    EXPECT_NE(default_content_root(), folder / "missing");

    // A variable that was not set must be unset again, since an empty value is a different state.
    if (saved)
        setenv("TUSKFALLOW_CONTENT", saved->c_str(), 1);
    else
        unsetenv("TUSKFALLOW_CONTENT");
    fs::remove_all(folder);
}

} // namespace
} // namespace tf
