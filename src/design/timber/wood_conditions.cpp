/*
 * Moves a design record's texts into a grid and back, and puts message boxes around loading and
 * saving the record. FillWoodConditions and StoreWoodConditions both place grid rows through the
 * WoodFirstCoefRow offset, so an edited cell returns to the Coef text it came from. Texts lose
 * their outer blanks on the way out and are cut or padded to their field width on the way in. The
 * load and save wrappers turn exceptions from LoadWoodDesign and SaveWoodDesign into a message and
 * a false result.
 */
#include "design/timber/wood_conditions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design::timber {

namespace {

constexpr int FactorWidth = 8;
constexpr int NameWidth = 30;

// Has to equal the number of captions WoodCombinationCaptions gives for the region. Region 0
// covers Coef rows 1 to 5 and region 1 rows 6 to 13; the 0 for another region makes
// StoreWoodConditions skip its factor loop.
int ShownRows(int region) { return region == 0 ? 5 : region == 1 ? 8 : 0; }

std::string BaseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::vector<std::string> WoodCombinationCaptions(int region)
{
    if (region == 0) return {"G", "G + S", "G + W", "G - W", "G + K"};
    if (region == 1)
        return {"G", "G + 0.7S", "G + S", "G + 0.35S + W", "G + 0.35S - W", "G + 0.35S + K", "G + W", "G - W"};
    return {};
}

std::string WoodLoadCaseCaption(int loadCase) { return "荷重ｹｰｽ" + numtext::PlainDigits(loadCase); }

int WoodFirstCoefRow(int region) { return region == 1 ? 6 : 1; }

WoodConditionsView FillWoodConditions(const WoodDesignRec& rec, int loadCases)
{
    // Keeps j within the record's load-case columns in the Coef reads below; a count of zero or
    // less leaves the caption column alone.
    loadCases = std::clamp(loadCases, 0, WoodCoefCases);
    WoodConditionsView view;
    view.Region = rec.Region;
    view.Cols = loadCases + 1;
    view.ShapeKnown = rec.Region == 0 || rec.Region == 1;
    const std::vector<std::string> captions = WoodCombinationCaptions(rec.Region);
    view.Rows = static_cast<int>(captions.size()) + 1;
    view.Cells.assign(static_cast<std::size_t>(view.Rows), std::vector<std::string>(static_cast<std::size_t>(view.Cols)));
    for (int j = 1; j <= loadCases; ++j) view.Cells[0][static_cast<std::size_t>(j)] = WoodLoadCaseCaption(j);
    const int first = WoodFirstCoefRow(rec.Region);
    for (int i = 1; i < view.Rows; ++i) {
        view.Cells[static_cast<std::size_t>(i)][0] = captions[static_cast<std::size_t>(i - 1)];
        // In region 1, grid row 3 (G + S) reads Coef row 3 + 6 - 1 = 8.
        for (int j = 1; j <= loadCases; ++j)
            view.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                zentil::TrimBlanks(rec.Coef(i + first - 1, j));
    }
    view.Grade = zentil::NoSpc(rec.StdGrade);
    view.Section = zentil::NoSpc(rec.StdSection);
    return view;
}

void StoreWoodConditions(WoodDesignRec& rec, const std::vector<std::vector<std::string>>& cells,
                         const std::string& grade, const std::string& section)
{
    rec.StdGrade = WoodFixedText(grade, NameWidth);
    rec.StdSection = WoodFixedText(section, NameWidth);
    const int rows = ShownRows(rec.Region);
    const int first = WoodFirstCoefRow(rec.Region);
    // The loops also stop at the size of the cells passed in, so a smaller grid leaves the
    // remaining factor texts as they were.
    for (int i = 1; i <= rows && i < static_cast<int>(cells.size()); ++i) {
        const auto& row = cells[static_cast<std::size_t>(i)];
        for (int j = 1; j <= WoodCoefCases && j < static_cast<int>(row.size()); ++j)
            rec.Coef(i + first - 1, j) = WoodFixedText(row[static_cast<std::size_t>(j)], FactorWidth);
    }
}

int FindWoodNameEntry(const std::vector<std::string>& entries, std::string_view stored)
{
    const std::string key = zentil::NoSpc(stored);
    // Without this, a blank stored name would match a blank list entry. Among equal entries the
    // first one wins.
    if (key.empty()) return -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (zentil::NoSpc(entries[i]) == key) return static_cast<int>(i);
    return -1;
}

bool WoodFactorTextUsable(std::string_view text)
{
    const std::string trimmed = zentil::TrimBlanks(std::string(text));
    if (trimmed.empty()) return true;
    // The width is taken after trimming: 0.1234567 has nine characters and is refused, because
    // StoreWoodConditions would cut it to 0.123456.
    if (textfile::SjisWidth(trimmed) > FactorWidth || !numtext::IsCompleteNumber(trimmed)) return false;
    try {
        return std::isfinite(numtext::Val(trimmed));
    } catch (const KorvelError&) {
        return false;
    }
}

std::string WoodFixedText(std::string_view text, int bytes)
{
    std::string cut = textfile::SjisLeft(text, bytes);
    const int width = textfile::SjisWidth(cut);
    // A double-byte character that straddles the limit is dropped whole, so the cut can fall
    // short: seven ASCII characters and one such character cut to 8 bytes leave 7, and one blank
    // fills the field.
    if (width < bytes) cut.append(static_cast<std::size_t>(bytes - width), ' ');
    return cut;
}

bool LoadWoodDesignForStep(WoodDesignRec& design, const core::AnalysisModelRec& model)
{
    // A damaged DSN.W1 is deleted and the loading tried again, so at most
    // two questions come up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        WoodLoadOutcome outcome;
        try {
            outcome = LoadWoodDesign(design, model);
        } catch (const std::exception& error) {
            const std::string text = error.what();
            // The cause is recognised only by FT031 appearing in the exception text, so rewording
            // that error changes which message the user sees.
            if (text.find("FT031") != std::string::npos)
                ui::MsgBox("解析結果ファイル FT031 を読み込めませんでした", ui::Buttons::Ok, "", ui::Icon::Critical);
            else
                ui::MsgBox(text, ui::Buttons::Ok, "", ui::Icon::Critical);
            return false;
        }
        if (outcome.Status != WoodLoadStatus::Damaged) return true;
        const ui::Answer answer = ui::MsgBox(BaseName(outcome.File) + "を読み込めないため、このファイルを使わずに続けます",
                                             ui::Buttons::OkCancel);
        if (answer != ui::Answer::Ok) return false;
        // With DSN.W1 removed, the next pass goes on to DSN.WD, which may raise a question of its
        // own.
        if (BaseName(outcome.File) == WoodDesignW1FileName) {
            core::RemoveFileIfExists(outcome.File);
            continue;
        }
        design = DefaultWoodDesign(model.ElementCount);
        return true;
    }
    return false;
}

bool SaveWoodDesignForStep(WoodDesignRec& design, const std::string& title)
{
    try {
        SaveWoodDesign(design);
        return true;
    } catch (const std::exception&) {
        ui::MsgBox("ファイルを保存できませんでした\n" + core::WithTrailingSlash(core::AnalysisWorkFolder) + WoodDesignFileName, ui::Buttons::Ok,
                   title, ui::Icon::Critical);
        return false;
    }
}

}  // namespace korvel::design::timber
