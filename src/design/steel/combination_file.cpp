/*
 * Keeps the steel load combinations in a text file between passes of the wizard. Loading compares
 * version and load-case count with the current model, then fills a scratch record that reaches the
 * caller's conditions only when complete; otherwise they get the defaults. Writing uses the same
 * order of values, so the two functions have to be changed together, along with the version text.
 */
#include "design/steel/combination_file.h"

#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "design/common/condition_files.h"
#include "design/steel/steel_records.h"
#include "platform/error.h"
#include "platform/field_reader.h"
#include "platform/numtext.h"
#include "platform/plain_line.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace {

namespace fs = std::filesystem;
using textfile::FieldReader;

// A number field; a field that is not a whole number text is a type mismatch.
double ReadDouble(FieldReader& in) {
    // Running out of fields has its own exception, because LoadSteelCombinations deletes a short
    // file but keeps one with a bad value.
    if (in.AtEnd()) throw design::ShortConditionFile{};
    const std::string text = in.Text();
    if (!numtext::IsCompleteNumber(text)) throw KorvelError("型が一致しません。", 13);
    const double v = numtext::Val(text);
    // Digits can form a valid number that is still too large for a double, which counts as an
    // overflow.
    if (!std::isfinite(v)) throw KorvelError("オーバーフローしました。", 6);
    return v;
}

std::int16_t ReadInt16(FieldReader& in) {
    // Reads through ReadDouble, so a count written with decimals is rounded and not refused.
    const auto v = numtext::TryRoundInt16(ReadDouble(in));
    if (!v) throw KorvelError("オーバーフローしました。", 6);
    return *v;
}

std::string Num(double v) {
    textfile::PlainLine line;
    line.Num(v);
    return line.str();
}

}  // namespace

std::string SteelReadErrorMessage(int number, const std::string& description) {
    std::string digits = numtext::PlainForm(number);  // " 6 ", "-1 "
    // Drops the blank after the number, so the text that follows joins it directly while the sign
    // place in front stays.
    digits.pop_back();
    return "エラー番号 " + digits + "KORVEL でエラーが発生しました。 \r" + description;
}

fs::path SteelCombinationFilePath() {
    // The folder and the name are joined as plain text, so the folder must already end with its
    // separator.
    return fs::path(zentil::TrimBlanks(core::AnalysisWorkFolder + "DSN.S1"));
}

void SetDefaultSteelCombinations(SteelCondRec& cond, int loadCaseCount) {
    cond.SizeFor(loadCaseCount, 1);
}

void LoadSteelCombinations(SteelCondRec& cond, int loadCaseCount) {
    const fs::path file = SteelCombinationFilePath();
    if (!design::ConditionFileExists(file)) {
        SetDefaultSteelCombinations(cond, loadCaseCount);
        return;
    }
    try {
        FieldReader in(textfile::ReadLines(file));
        // Checked before any number is read, since another version may order its values
        // differently.
        if (design::ReadLineText(in) != kSteelCombinationVersion) {
            design::RemoveConditionFile(file);
            SetDefaultSteelCombinations(cond, loadCaseCount);
            return;
        }
        const std::int16_t nLoad = ReadInt16(in);
        // Factors belong to load cases by number, so a file from a model with another count cannot
        // be matched.
        if (nLoad != loadCaseCount) {
            design::RemoveConditionFile(file);
            SetDefaultSteelCombinations(cond, loadCaseCount);
            return;
        }
        const std::int16_t nEnd = ReadInt16(in);
        // The form has 20 rows: more combinations than that cannot be shown.
        if (nEnd < 0 || nEnd > kMaxSteelCombinations)
            throw KorvelError("インデックスが有効範囲にありません。", 9);
        // nLoad equals loadCaseCount here, so this catches a negative count from the caller before
        // it is used as a size.
        if (nLoad < 0) throw KorvelError("インデックスが有効範囲にありません。", 9);
        SteelCondRec read;
        read.SizeFor(nLoad, nEnd);
        for (int i = 1; i <= nLoad; ++i) read.FaceFlag[static_cast<std::size_t>(i)] = ReadInt16(in);
        for (int i = 1; i <= nLoad; ++i)
            for (int j = 1; j <= nEnd; ++j)
                read.Factor.At(static_cast<std::size_t>(j), static_cast<std::size_t>(i)) = ReadDouble(in);
        // Reached only when every value was read, so cond does not receive half a file.
        cond.SizeFor(nLoad, nEnd);
        cond.FaceFlag = std::move(read.FaceFlag);
        cond.Factor = std::move(read.Factor);
    } catch (const design::ShortConditionFile&) {
        design::RemoveConditionFile(file);
        SetDefaultSteelCombinations(cond, loadCaseCount);
    } catch (const KorvelError& e) {
        // The file stays on disk, so the same message returns at the next load until it is
        // rewritten.
        ui::MsgBox(SteelReadErrorMessage(e.Number(), e.what()), ui::Buttons::Ok, "エラー");
        SetDefaultSteelCombinations(cond, loadCaseCount);
    }
}

void WriteSteelCombinations(const SteelCondRec& c) {
    std::vector<std::string> lines = {kSteelCombinationVersion, Num(c.NLoad), Num(c.NEND)};
    for (int i = 1; i <= c.NLoad; ++i) lines.push_back(Num(Item(c.FaceFlag, static_cast<std::size_t>(i))));
    // The same nesting as in LoadSteelCombinations; swapping the loops would exchange factors
    // without any read error.
    for (int i = 1; i <= c.NLoad; ++i)
        for (int j = 1; j <= c.NEND; ++j)
            lines.push_back(Num(c.Factor.At(static_cast<std::size_t>(j), static_cast<std::size_t>(i))));
    textfile::WriteLinesAtomic(SteelCombinationFilePath(), lines);
}

}  // namespace korvel::steel
