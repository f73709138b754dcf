// Runs the ezdxf check (tools/dxf_audit.py) on DXF files with the system's
// /usr/bin/python3 (another python3 on the PATH may lack the module), without
// a shell, and hands back its exit status and its output lines.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korvel::testsupport {

struct DxfAuditResult {
    int status = -1;                  // 0 clean, 1 findings, 77 ezdxf missing, -1 not run
    std::vector<std::string> lines;   // "ENTITY\t...", "ERROR\t...", "FIX\t..."
    std::vector<std::vector<std::string>> entities;  // the ENTITY lines' fields after "ENTITY"
    std::string findings;             // the ERROR and FIX lines, for a failure message
};

inline constexpr const char* kSystemPython = "/usr/bin/python3";

// Why the check cannot run here, or empty when it can.
inline std::string DxfAuditUnavailable()
{
    if (::access(kSystemPython, X_OK) != 0) return "/usr/bin/python3 is not installed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl(kSystemPython, kSystemPython, "-c", "import ezdxf", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return "cannot start /usr/bin/python3";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the python3-ezdxf package is not installed (scripts/setup installs it)";
    return {};
}

inline DxfAuditResult RunDxfAudit(const std::vector<std::filesystem::path>& files)
{
    DxfAuditResult result;
    const std::string script = std::string(KORVEL_SOURCE_DIR) + "/tools/dxf_audit.py";
    std::vector<std::string> args{kSystemPython, script};
    for (const auto& f : files) args.push_back(f.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(kSystemPython, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        result.lines.push_back(line);
        if (line.rfind("ENTITY\t", 0) == 0) {
            std::vector<std::string> fields;
            std::size_t p = 7;
            while (true) {
                const std::size_t tab = line.find('\t', p);
                fields.push_back(line.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
                if (tab == std::string::npos) break;
                p = tab + 1;
            }
            result.entities.push_back(fields);
        } else {
            result.findings += line + "\n";
        }
    }
    return result;
}

}  // namespace korvel::testsupport
