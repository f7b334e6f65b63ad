#pragma once
// Helpers for the preference store tests: a scratch folder, a capture of the log, a recorder of
// bad-data reports.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.hpp"

namespace tf::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tf-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Sends the log to memory while alive; lines() gives the messages logged at `level` or above.
class LogCapture {
public:
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("prefs-test", sink_);
        logger->set_level(spdlog::level::trace);
        sink_->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines as "<level> <message>", e.g. "error preference store: ...".
    std::vector<std::string> lines() const {
        auto result = sink_->last_formatted();
        for (auto& line : result)
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        return result;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> result;
        for (auto& line : lines())
            if (line.rfind("error ", 0) == 0) result.push_back(line);
        return result;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

/// Records bad-data reports instead of failing the test, while alive.
class BadDataRecorder {
public:
    BadDataRecorder() {
        previous_ = set_bad_data_hook([this](std::string_view where, std::string_view what) {
            reports.push_back(std::string(where) + ": " + std::string(what));
        });
    }
    ~BadDataRecorder() { set_bad_data_hook(std::move(previous_)); }
    BadDataRecorder(const BadDataRecorder&) = delete;
    BadDataRecorder& operator=(const BadDataRecorder&) = delete;

    std::vector<std::string> reports;

private:
    ErrorHook previous_;
};

} // namespace tf::testing
