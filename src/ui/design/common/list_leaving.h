// Leaving a design member list (steel or RC) by 戻る, 終了, its close box or
// the program closing it: the rows typed since the last save are checked and
// written as the design run writes them, so that the next visit shows them;
// the ratios shown stay those of the last run. Rows the list refuses keep it
// open after its message; the next try without a further edit leaves without
// them, so that the user is never held in the list.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/paths.h"
#include "ui/design/common/beside_results.h"

namespace korvel::ui {

class MemberListLeaving {
public:
    // Notes the model whose rows the list shows (when it loads them).
    void NoteModel() { m_model = ModelName(); }

    // Whether the rows still have their model: its results are in the work
    // folder and no other model was opened or named since the list loaded.
    // Rows kept without it would be written for another model.
    bool ModelStillOpen() const
    {
        return ModelName() == m_model && core::FileExists(core::AnalysisWorkFolder + "FT031");
    }

    // An edit of a row was accepted: a later leave tries to keep it again.
    void EditAccepted() { m_refused = false; }

    // Keeps the edits when `edited`: `save` checks and writes the rows (false
    // after its own message). The files `kept` (the member file, and the
    // ratio file where `save` rewrote it) then go beside the model's results
    // as well, as one set, so that the rows outlast the work folder; a file
    // missing from the work folder is passed over. False when the rows were refused and
    // the list stays.
    bool Keep(bool edited, const std::function<bool()>& save, const std::vector<std::filesystem::path>& kept,
              const std::string& title)
    {
        if (!edited || m_refused) return true;
        m_refused = true;  // also when a row raises
        if (!save()) return false;
        m_refused = false;
        // The member rows and the ratios that mark them go together.
        KeepBesideResults(kept, title);
        return true;
    }

private:
    static std::string ModelName() { return core::DataRoot + "\n" + core::ProjectFolder + "\n" + core::ModelFile; }

    bool m_refused = false;
    std::string m_model;
};

}  // namespace korvel::ui
