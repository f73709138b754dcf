#include "design/common/result_copy.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/error.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"

namespace korvel::design {

namespace fs = std::filesystem;

bool CopyIntoFolder(const std::string& source, const std::string& folder, const std::string& name)
{
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(source, ec) || !fs::is_directory(folder, ec)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    try {
        textfile::WriteBytesAtomic(fs::path(folder) / name, bytes);
    } catch (const KorvelError&) {
        return false;
    } catch (const fs::filesystem_error&) {
        return false;
    }
    return true;
}

bool CopyDesignResults(const std::string& work, const std::string& folder, const std::vector<std::string>& names,
                       const std::string& title)
{
    std::vector<std::string> failed;
    for (const std::string& name : names)
        if (!CopyIntoFolder(work + name, folder, name)) failed.push_back(name);
    if (failed.empty()) return true;
    std::string text = "断面算定結果を結果フォルダにコピーできませんでした\n" + folder;
    for (const auto& name : failed) text += "\n" + name;
    ui::MsgBox(text, ui::Buttons::Ok, title, ui::Icon::Critical);
    return false;
}

}  // namespace korvel::design
