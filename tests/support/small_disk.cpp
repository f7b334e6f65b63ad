/*
 * A tmpfs is mounted over a folder, giving tests a real disk with a small limit. The constructor
 * records whether the mount worked and, if not, the system's reason, so callers check mounted()
 * before using the rest. The destructor detaches just what was mounted and leaves the folder
 * itself.
 */
#include "support/small_disk.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace tf::test {

SmallDisk::SmallDisk(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at_);
    mounted_ = ::mount("tf-test-disk", at_.c_str(), "tmpfs", 0, size) == 0;
    if (!mounted_) why_ = std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // A lazy detach succeeds even while a file on the disk is still open.
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

bool SmallDisk::set_read_only(bool read_only) {
    return ::mount("tf-test-disk", at_.c_str(), "tmpfs", MS_REMOUNT | (read_only ? MS_RDONLY : 0), nullptr) ==
           0;
}

void SmallDisk::fill() {
    std::FILE* f = std::fopen((at_ / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string chunk(4096, 'f');
    // Flushing after each chunk brings the disk-full error out here instead of leaving it in the
    // stdio buffer.
    while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
}

void SmallDisk::free_space() {
    fs::remove(at_ / "filler");
}

} // namespace tf::test
