// Temporary folders, byte-exact file helpers and the design value of the RC
// design tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "design/rc/rc_design.h"
#include "platform/textfile.h"
#include "support/file_bytes.h"

namespace rctest {

// The RC design a test hands to the functions under test; the fixtures set
// it up afresh.
inline korvel::design::rc::RcDesign TestRc;

// A fresh folder under the system's temporary folder, removed at the end.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("korvel_rc_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Slash() const { return path.string() + "/"; }
};

using korvel::testsupport::ReadBytes;

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The expected file: the lines in CP932, each ended by CR LF.
inline std::string Cp932Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += korvel::textfile::Utf8ToCp932(l) + "\r\n";
    return s;
}

// The error block of the design listings for a member.
inline std::string ErrorBlock(const std::string& member, const std::string& message, const std::string& detail) {
    const std::string rule = " " + std::string(74, '#');
    std::vector<std::string> lines{" ", rule, "   部材番号 " + member + " の断面算定中にエラーが発生しました。",
                                   "   " + message};
    if (!detail.empty()) lines.push_back("   " + detail);
    lines.push_back(rule);
    lines.push_back(" ");
    return Cp932Lines(lines);
}

}  // namespace rctest
