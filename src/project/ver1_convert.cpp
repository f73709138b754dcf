/*
 * Takes a conversion from the typed target to the opened model: refusals and the overwrite
 * question first, then the writing, then the path variables, the removal of old results and the
 * opening. The path variables change only once the file is written, so a declined question leaves
 * them alone. A failed opening does not set them back. Exceptions from these steps end as an error
 * message and false.
 */
#include "project/ver1_convert.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"
#include "project/ver1_model.h"

namespace korvel::project {

namespace fs = std::filesystem;

bool ConvertAndOpenVer1Model(const std::string& source, const std::string& target, const std::string& askedTarget,
                             const std::string& caption, BrowserHost& host)
{
    try {
        if (auto refusal = ver1::TargetRefusal(target); !refusal.empty()) {
            zentil::WarningMessage(caption, refusal);
            return false;
        }
        // Made absolute and normal so that the names can be taken from the path:
        // "/data/x/../A.kor/M.inp" gives the project "A.kor" and the model "M.inp".
        const fs::path file = fs::absolute(fs::path(target)).lexically_normal();
        const fs::path folder = file.parent_path();
        const std::string projectName = folder.filename().string();
        const std::string modelName = file.filename().string();
        // A folder that is its own parent is the root, which leaves no project folder to name.
        if (!core::IsPlainPathName(projectName) || !core::IsPlainPathName(modelName) || folder.parent_path() == folder) {
            zentil::WarningMessage(caption, core::PathNameRefusal(core::IsPlainPathName(projectName) ? modelName : projectName));
            return false;
        }
        for (const std::string& name : {projectName, modelName}) {
            if (std::string refusal = core::UnheldNameRefusal(name); !refusal.empty()) {
                zentil::WarningMessage(caption, refusal);
                return false;
            }
        }
        std::error_code ec;
        if (target != askedTarget && fs::exists(file, ec)) {
            const ui::Answer answer = ui::MsgBox(OverwriteQuestion(projectName + "/", modelName), ui::Buttons::YesNo,
                                                 caption, ui::Icon::Question, 1);
            if (answer != ui::Answer::Yes) return false;
        }
        auto ask = [&](const std::string& question) {
            return ui::MsgBox(question, ui::Buttons::YesNo, caption, ui::Icon::Question, 1) == ui::Answer::Yes;
        };
        if (ver1::ConvertVer1Model(source, file.string(), ask) == ver1::ConvertResult::Declined) return false;

        // For "/data/A.kor/M.inp" these become "/data/", "A.kor/" and "M.inp"; the final slashes
        // let them be joined directly, as in the call below.
        core::DataRoot = folder.parent_path().string() + "/";
        core::ProjectFolder = projectName + "/";
        core::ModelFile = modelName;
        // A model written over another takes none of its results or design
        // data, nor a folder it could take over as its own.
        DeleteOwnResults(core::DataRoot + core::ProjectFolder, core::ModelFile);
        BrowserSession open(ModeOpen, host);
        return open.OK_Click();
    } catch (const std::exception& error) {
        zentil::ErrorMessage(caption, error.what());
        return false;
    }
}

}  // namespace korvel::project
