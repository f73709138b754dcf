// "ＤＸＦファイル出力": copies the DXF drawing of the page shown to a file
// the user names.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel::output {

// What the save box offers.
struct DxfSaveBox {
    std::string initialName;           // "Page-" & page & ".dxf"
    std::vector<std::string> filters;  // "DXFﾌｧｲﾙ(*.dxf)", "全てのﾌｧｲﾙ(*.*)"
    std::string defaultSuffix;         // "dxf"
};
DxfSaveBox PageDxfSaveBox(int page);

// Asks for the save box's file (with the overwrite question); empty when
// cancelled.
using DxfSaveChooser = std::function<std::optional<std::string>(const DxfSaveBox&)>;

// Copies workFolder/page.dxf to the chosen file: written beside the target
// and renamed over it, at most 10 tries, so a failed copy keeps the old
// target. Cancel is silent; a missing page file gives DxfPageFailedMessage
// through `report`, 10 failed tries that message, a line break and the
// target's path; a target that is the page file
// itself is left alone. With `make`, the page file is made once the file is
// chosen (false from it ends the command quietly: the user cancelled, or its
// failure has been reported) and removed from the work folder after the
// copy. Returns whether the file was copied.
bool SavePageDxf(int page, const std::filesystem::path& workFolder, const DxfSaveChooser& choose,
                 const std::function<void(const std::string&)>& report, const std::function<bool()>& make = {});

}  // namespace korvel::output
