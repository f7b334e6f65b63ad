#pragma once
// Test support: a small tmpfs mounted on a scratch folder for as long as it lives, so that a test
// can fill the disk or make it read-only for real. Mounting needs the right to mount (root); without
// it mounted() is false, why() says why, and the tests that need a disk skip.
//
//   SmallDisk(at, size)   mounts at `at` (made if missing), `size` as tmpfs takes it ("size=1m")
//   set_read_only(on)     remounts it read-only or writable; false (errno set) when refused
//   fill() / free_space() a filler file written until the disk refuses more / removed

#include <filesystem>
#include <string>

namespace tf::test {

class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at, const char* size = "size=512k");
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    bool set_read_only(bool read_only);
    void fill();
    void free_space();

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace tf::test
