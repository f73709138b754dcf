/*
 * Moves the RC design conditions between an RcCondRec and two text files in the analysis work
 * folder: DSN.RC1 with the load cases and factors, DSN.RC2 with the common conditions. Both start
 * with a version line and are read strictly by position, so each reader and its writer must keep
 * the same field order. LoadRcConditions reads DSN.RC2 first and lays the values of DSN.RC1 over
 * it. When a file is missing, refused or fails to read, defaults take the place of its values.
 */
#include "design/rc/rc_conditions.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "design/common/condition_files.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::design::rc {

namespace {

namespace fs = std::filesystem;
using textfile::FieldReader;
using textfile::PlainLine;

// Folder and name are joined as plain text, so the folder has to bring its own separator.
fs::path WorkFile(const char* name) { return fs::path(zentil::TrimBlanks(core::AnalysisWorkFolder + name)); }

// The end is tested first so that a file with too few fields raises ShortConditionFile, which the
// loaders answer by removing the file, and not a read error, which they show to the user.
double ReadDouble(FieldReader& in) {
    if (in.AtEnd()) throw design::ShortConditionFile{};
    return in.Number();
}

std::int16_t ReadInt16(FieldReader& in) {
    const auto v = numtext::TryRoundInt16(ReadDouble(in));
    // 40000, for example, does not fit 16 bits and ends as error 6, the overflow error.
    if (!v) throw KorvelError("オーバーフローしました。", 6);
    return *v;
}

void ShowReadError(const KorvelError& e) {
    ui::MsgBox(ReadErrorMessage(e.Number(), e.what()), ui::Buttons::Ok, "エラー");
}

PlainLine Num(double v) {
    PlainLine line;
    line.Num(v);
    return line;
}

}  // namespace

std::string ReadErrorMessage(int number, const std::string& description) {
    // The number in its plain form without the blank after it: " 6", "-1".
    std::string digits = numtext::PlainForm(number);
    // Drops the blank that the plain form puts after the number; the one in front of a positive
    // number stays.
    digits.pop_back();
    return "エラー番号 " + digits + "KORVEL でエラーが発生しました。 \r" + description;
}

fs::path RcLoadCaseFilePath() { return WorkFile("DSN.RC1"); }
fs::path RcConditionFilePath() { return WorkFile("DSN.RC2"); }

// Sets the same five fields that DSN.RC1 holds, so it replaces a partly read record completely.
void SetDefaultLoadCaseRC(RcCondRec& c, int loadCaseCount) {
    c.NLoad = static_cast<std::int16_t>(loadCaseCount);
    c.IKAA = 0;
    c.IKBB = 0;
    c.BETA1 = 1.0;
    c.BETA2 = 1.0;
}

// Leaves NLoad, IKAA, IKBB and NEND alone: they belong to the load-case choice and must survive a
// reset of the common conditions.
void SetDefaultCommonConditionRC(RcCondRec& c) {
    c.BETA1 = 1.0;
    c.BETA2 = 1.0;
    c.I11 = 2;
    c.I22 = 3;
    c.I3 = 1;
    c.I4 = 1;
    c.I55 = 2;
    c.I66 = 3;
    c.I7 = 1;
    c.I8 = 1;
    c.FCCA = 210.0;
    c.JFACE = 1;
    c.NN = 15.0;
    c.ZHASHII = 6.0;
    c.ZHARII = 6.0;
    c.GAMMI = 0.5;
    c.ICOL = 1;
    c.IGIR = 1;
    c.GALFA = 2.0;
    c.GNALFA = 1.0;
    c.GCWARI = 1.1;
    c.SlabBarGrade = 1;
    c.SlabBarSize = 1;
    c.SlabBarCount = 10;
    c.MechanismState = 1;
    c.ICWARI = 1;
    c.CWARI = 2;
    c.MultiLayerFlag = 0;
}

void LoadRcLoadCases(RcCondRec& c, int loadCaseCount) {
    const fs::path file = RcLoadCaseFilePath();
    if (!design::ConditionFileExists(file)) {
        SetDefaultLoadCaseRC(c, loadCaseCount);
        return;
    }
    try {
        FieldReader in(textfile::ReadLines(file));
        // The fields go straight into `c` as they are read, so a refusal halfway leaves a mixture
        // there until the defaults below overwrite it.
        const bool accepted = [&] {
            if (design::ReadLineText(in) != kRcFileVersion) return false;
            c.NLoad = ReadInt16(in);
            // The stored choice holds just for the same number of load cases: a file written for 3
            // cases is refused when there are now 4.
            if (c.NLoad != loadCaseCount) return false;
            c.IKAA = ReadInt16(in);
            if (c.IKAA > c.NLoad) return false;
            c.IKBB = ReadInt16(in);
            if (c.IKBB > c.NLoad) return false;
            c.BETA1 = ReadDouble(in);
            // Written as a negation so that NaN is refused along with zero and negative factors.
            if (!(c.BETA1 > 0)) return false;
            c.BETA2 = ReadDouble(in);
            if (!(c.BETA2 > 0)) return false;
            return true;
        }();
        if (!accepted) {
            // A refused file is removed so that the next load starts from the defaults and does
            // not meet it again.
            design::RemoveConditionFile(file);
            SetDefaultLoadCaseRC(c, loadCaseCount);
        }
    } catch (const design::ShortConditionFile&) {
        design::RemoveConditionFile(file);
        SetDefaultLoadCaseRC(c, loadCaseCount);
    } catch (const KorvelError& e) {
        // Unlike a short file, one that raises a read error stays on disk and the user sees the
        // message.
        ShowReadError(e);
        SetDefaultLoadCaseRC(c, loadCaseCount);
    }
}

namespace {

// Steps 1 to 3: DSN.RC2 into the conditions, or the common defaults.
void ReadConditionFile(const fs::path& conditions, RcCondRec& c) {
    if (!design::ConditionFileExists(conditions)) {
        SetDefaultCommonConditionRC(c);
        return;
    }
    try {
        FieldReader in(textfile::ReadLines(conditions));
        if (design::ReadLineText(in) != kRcFileVersion) {
            design::RemoveConditionFile(conditions);
            SetDefaultCommonConditionRC(c);
            return;
        }
        // The call must stay although its value is dropped: without it every later field would be
        // read one place too early.
        ReadInt16(in);  // NEND: the load-case dialog's value stands
        c.BETA1 = ReadDouble(in);
        c.BETA2 = ReadDouble(in);
        c.I11 = ReadInt16(in);
        c.I22 = ReadInt16(in);
        c.I3 = ReadInt16(in);
        c.I4 = ReadInt16(in);
        c.I55 = ReadInt16(in);
        c.I66 = ReadInt16(in);
        c.I7 = ReadInt16(in);
        c.I8 = ReadInt16(in);
        c.FCCA = ReadDouble(in);
        c.JFACE = ReadInt16(in);
        c.NN = ReadDouble(in);
        c.ZHASHII = ReadDouble(in);
        c.ZHARII = ReadDouble(in);
        c.GAMMI = ReadDouble(in);
        c.ICOL = ReadInt16(in);
        c.IGIR = ReadInt16(in);
        c.GALFA = ReadDouble(in);
        c.GNALFA = ReadDouble(in);
        c.GCWARI = ReadDouble(in);
        c.SlabBarGrade = ReadInt16(in);
        c.SlabBarSize = ReadInt16(in);
        c.SlabBarCount = ReadInt16(in);
        c.MechanismState = ReadInt16(in);
        c.ICWARI = ReadInt16(in);
        c.CWARI = ReadInt16(in);
        c.MultiLayerFlag = ReadInt16(in);
    } catch (const design::ShortConditionFile&) {
        design::RemoveConditionFile(conditions);
        // The common defaults cover every field assigned above, so nothing of the incomplete file
        // remains in `c`.
        SetDefaultCommonConditionRC(c);
    } catch (const KorvelError& e) {
        ShowReadError(e);
        SetDefaultCommonConditionRC(c);
    }
}

}  // namespace

void LoadRcConditions(RcCondRec& c) {
    ReadConditionFile(RcConditionFilePath(), c);
    // Step 4: the cases and factors confirmed in the load-case dialog always
    // win, also after a missing, rejected, short or unreadable DSN.RC2.
    const fs::path cases = RcLoadCaseFilePath();
    // Without DSN.RC1 the factors from DSN.RC2 or its defaults stand, and the load cases stay as
    // the caller passed them in.
    if (!design::ConditionFileExists(cases)) return;
    try {
        FieldReader in(textfile::ReadLines(cases));
        // Consumes the version line so that NLoad is taken from the second line.
        design::ReadLineText(in);
        c.NLoad = ReadInt16(in);
        c.IKAA = ReadInt16(in);
        c.IKBB = ReadInt16(in);
        c.BETA1 = ReadDouble(in);
        c.BETA2 = ReadDouble(in);
    } catch (const design::ShortConditionFile&) {
        design::RemoveConditionFile(cases);
        SetDefaultCommonConditionRC(c);
    } catch (const KorvelError& e) {
        ShowReadError(e);
        SetDefaultCommonConditionRC(c);
    }
}

// The order is the one LoadRcLoadCases and LoadRcConditions read: the version, three whole
// numbers, two factors. A failed write is not caught here and reaches the caller.
void WriteRcLoadCaseFile(const RcCondRec& c) {
    const std::vector<std::string> lines = {
        kRcFileVersion, Num(c.NLoad).str(), Num(c.IKAA).str(),
        Num(c.IKBB).str(), Num(c.BETA1).str(), Num(c.BETA2).str(),
    };
    textfile::WriteLinesAtomic(RcLoadCaseFilePath(), lines);
}

void WriteRcConditionFile(const RcCondRec& c) {
    // The position in this array is the file format: 29 values that ReadConditionFile takes back
    // in the same order. A new field must be added at the same place in both, and files of the old
    // layout then need another kRcFileVersion to be told apart.
    const double values[] = {
        double(c.NEND),         c.BETA1,          c.BETA2,     double(c.I11),          double(c.I22),
        double(c.I3),           double(c.I4),     double(c.I55), double(c.I66),        double(c.I7),
        double(c.I8),           c.FCCA,           double(c.JFACE), c.NN,               c.ZHASHII,
        c.ZHARII,               c.GAMMI,          double(c.ICOL), double(c.IGIR),      c.GALFA,
        c.GNALFA,               c.GCWARI,         double(c.SlabBarGrade), double(c.SlabBarSize),
        double(c.SlabBarCount), double(c.MechanismState), double(c.ICWARI), double(c.CWARI),
        double(c.MultiLayerFlag),
    };
    std::vector<std::string> lines = {kRcFileVersion};
    for (double v : values) lines.push_back(Num(v).str());
    textfile::WriteLinesAtomic(RcConditionFilePath(), lines);
}

}  // namespace korvel::design::rc
