// A run that writes a set of files into a result folder, killed at every
// moment: at each step of its replacement of the set (fileset's steps) and at
// moments swept through the whole run, each time in a child process. After
// each kill the next start (as the test makes it) must find the set of the
// run before or the set of the killed run, whole, in the result folder and in
// the work folder it fills from it.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_set.h"
#include "support/file_bytes.h"

namespace korvel::testsupport {

// The files of a folder by name, each with its bytes, or none where absent.
using Files = std::map<std::string, std::optional<std::string>>;

inline Files TakeFiles(const std::filesystem::path& folder, const std::vector<std::string>& names)
{
    Files files;
    for (const std::string& name : names)
        files[name] = std::filesystem::is_regular_file(folder / name) ? std::optional(ReadBytes(folder / name))
                                                                      : std::nullopt;
    return files;
}

// Every ordinary file of the folder.
inline Files TakeAllFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return TakeFiles(folder, names);
}

// Makes the folder hold the files as taken (with `exact`, and nothing else).
inline void PutFiles(const std::filesystem::path& folder, const Files& files, bool exact = false)
{
    if (exact)
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (!files.count(entry.path().filename().string())) std::filesystem::remove(entry.path());
    for (const auto& [name, bytes] : files) {
        if (bytes)
            WriteBytes(folder / name, *bytes);
        else
            std::filesystem::remove(folder / name);
    }
}

// What the kills found.
struct KillSweep {
    int moments = 0;    // kills made
    int before = 0;     // the next start found the set of the run before
    int killedRun = 0;  // ... the whole set of the killed run
    int mixed = 0;      // ... neither
    int steps = 0;      // steps of the replacement of the set
    Files after;        // the killed run's set, whole
};

// Runs `run` whole in a child, then kills it at each of its replacement's
// steps, after `moments` + 1 delays from 0 to 1.25 times its whole length and
// after `moments` more from 0.6 to 1.1 times it.
// The folders are put back as they were before each run (the result folder's
// set `names`, the work folder exactly); `nextStart` makes what the next
// start of the program makes of them. A mixed set fails the test, naming the
// moment.
inline KillSweep KillAtEveryMoment(const std::function<bool()>& run, const std::filesystem::path& results,
                                   const std::filesystem::path& work, const std::vector<std::string>& names,
                                   const std::function<void()>& nextStart, int moments = 48)
{
    KillSweep sweep;
    const Files workBefore = TakeAllFiles(work);
    const Files before = TakeFiles(results, names);
    const auto restore = [&] {
        fileset::FinishReplacement(results, std::chrono::seconds(0));
        PutFiles(results, before);
        PutFiles(work, workBefore, true);
    };
    // A child that runs the design and tells the parent the steps it met.
    const auto start = [&](int killAtStep, int* stepsOut) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            int steps = 0;
            fileset::testing::SetStepHook([&](const std::string&, const std::string&) {
                if (++steps == killAtStep) ::raise(SIGKILL);
            });
            const bool ran = run();
            [[maybe_unused]] const auto written = ::write(fds[1], &steps, sizeof steps);
            ::_exit(ran ? 0 : 1);
        }
        ::close(fds[1]);
        if (stepsOut != nullptr) EXPECT_EQ(::read(fds[0], stepsOut, sizeof *stepsOut), ssize_t(sizeof *stepsOut));
        ::close(fds[0]);
        return child;
    };
    const auto wait = [](pid_t child) {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    };

    const auto t0 = std::chrono::steady_clock::now();
    const int status = wait(start(0, &sweep.steps));
    const auto whole = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run whole did not succeed";
    nextStart();
    sweep.after = TakeFiles(results, names);
    EXPECT_NE(sweep.after, before) << "the killed run writes the same set as the run before";
    EXPECT_EQ(TakeFiles(work, names), sweep.after);

    const auto look = [&](const std::string& moment) {
        nextStart();
        const Files found = TakeFiles(results, names);
        const Files copies = TakeFiles(work, names);
        ++sweep.moments;
        if (found == before && copies == before) {
            ++sweep.before;
        } else if (found == sweep.after && copies == sweep.after) {
            ++sweep.killedRun;
        } else {
            ++sweep.mixed;
            ADD_FAILURE() << "a mixed set after a kill " << moment;
        }
        restore();
    };
    restore();
    for (int step = 1; step <= sweep.steps; ++step) {
        wait(start(step, nullptr));
        look("at step " + std::to_string(step));
    }
    // Over the whole run, then again over its end, where its files are
    // written.
    std::vector<std::chrono::steady_clock::duration> delays;
    for (int i = 0; i <= moments; ++i) delays.push_back(whole * i * 5 / (moments * 4));
    for (int i = 0; i < moments; ++i) delays.push_back(whole * 3 / 5 + whole * i / (moments * 2));
    for (const auto delay : delays) {
        const pid_t child = start(0, nullptr);
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
        wait(child);
        look("after " + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) + " us");
    }
    return sweep;
}

}  // namespace korvel::testsupport
