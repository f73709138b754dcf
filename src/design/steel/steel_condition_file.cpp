/*
 * Turns the condition file into a SteelCondRec and back. Reading splits the lines into a flat list
 * of texts, checks the format code and the count, then converts each text by its place in the
 * list. A missing, rejected or unreadable file ends in the defaults, and the returned
 * SteelConditionLoad says which case it was. Writing lays the fields down in the same order, so
 * the two sides must change together. The converters raise KorvelError for bad text, which
 * LoadSteelConditions catches and turns into a result.
 */
#include "design/steel/steel_condition_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "design/steel/steel_grades.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::steel {

namespace fs = std::filesystem;

namespace {

constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;
constexpr int kFileAccess = 75;
constexpr const char* kTypeMismatchText = "型が一致しません。";
constexpr const char* kOverflowText = "オーバーフローしました。";
constexpr const char* kFileAccessText = "パス/ファイル アクセス エラーです。";

// The values of the file in order: fields separated by line ends, blanks,
// tabs or commas; a value in double quotes loses its quotes.
std::vector<std::string> Values(const std::vector<std::string>& lines) {
    std::vector<std::string> values;
    for (const std::string& line : lines) {
        std::string field;
        auto flush = [&] {
            // Runs of separators yield no empty values, but a quoted empty text does: "" is two
            // characters long, so it is stripped, still pushed, and keeps its place in the list.
            if (!field.empty()) {
                if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                    field = field.substr(1, field.size() - 2);
                values.push_back(field);
            }
            field.clear();
        };
        for (char c : line) {
            if (c == ' ' || c == '\t' || c == ',' || c == '\r') flush();
            else field.push_back(c);
        }
        flush();
    }
    return values;
}

double Number(const std::string& text) {
    if (!numtext::IsCompleteNumber(text)) throw KorvelError(kTypeMismatchText, kTypeMismatch);
    try {
        return numtext::Val(text);
    } catch (const KorvelError&) {
        // The text has already passed as a number, so a failure here is reported as too large.
        throw KorvelError(kOverflowText, kOverflow);
    }
}

std::int16_t Int16(const std::string& text) {
    // Number runs first, so a word gives error 13, while 40000, a number beyond 32767, gives 6.
    const auto v = numtext::TryRoundInt16(Number(text));
    if (!v) throw KorvelError(kOverflowText, kOverflow);
    return *v;
}

std::int32_t Int32(const std::string& text) {
    const auto v = numtext::TryRoundInt32(Number(text));
    if (!v) throw KorvelError(kOverflowText, kOverflow);
    return *v;
}

std::int16_t Truth(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Upper-casing lets the word True that SteelConditionFileLines writes match here. Other words
    // reach Number and raise 13; a number is true unless it is zero.
    if (upper == "TRUE" || upper == "#TRUE#") return -1;
    if (upper == "FALSE" || upper == "#FALSE#") return 0;
    return Number(text) != 0 ? -1 : 0;
}

void DeleteFile(const std::string& path) {
    std::error_code ec;
    // The error code overload keeps a failed removal from raising, so the caller still goes on to
    // the defaults.
    fs::remove(path, ec);
}

}  // namespace

std::string SteelConditionFilePath() {
    return zentil::TrimBlanks(core::AnalysisWorkFolder + SteelConditionFileName);
}

void SetDefaultSteelConditions(SteelCondRec& cond) {
    cond.IWELD = 0;
    cond.IHABA = 0;
    cond.JFace = 0;
    cond.SCARAP = 35;
    cond.KWEB = 0;
    cond.CHUU = 0;
    cond.GAS1 = 1.25;
    cond.GAS2 = 1.25;
    cond.FCH = kDefaultFEngineering;
    cond.StdYear = 2005;
    cond.AllCasePrint = 0;
}

SteelConditionLoad LoadSteelConditions(SteelCondRec& cond) {
    const std::string path = SteelConditionFilePath();
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as present and then fails
    // the regular-file test below. It gives ReadFailure 75, as a folder of that name does, and not
    // NoFile.
    if (!fs::exists(fs::symlink_status(path, ec))) {
        SetDefaultSteelConditions(cond);
        return {SteelConditionSource::NoFile, 0, {}};
    }
    std::vector<std::string> values;
    try {
        if (!fs::is_regular_file(path, ec)) throw KorvelError(kFileAccessText, kFileAccess);
        values = Values(textfile::ReadLines(path));
    } catch (const KorvelError&) {
        SetDefaultSteelConditions(cond);
        return {SteelConditionSource::ReadFailure, kFileAccess, kFileAccessText};
    }
    if (values.empty() || values[0] != SteelConditionFormatCode) {
        // An empty file has no format code either.
        DeleteFile(path);
        SetDefaultSteelConditions(cond);
        return {values.empty() ? SteelConditionSource::DeletedShort : SteelConditionSource::DeletedFormat, 0, {}};
    }
    // Ten is the format code plus the nine values up to FCH; StdYear and AllCasePrint may be
    // absent.
    if (values.size() < 10) {
        DeleteFile(path);
        SetDefaultSteelConditions(cond);
        return {SteelConditionSource::DeletedShort, 0, {}};
    }
    try {
        // The copy starts from cond, so NLoad, NEND, Factor and FaceFlag survive the move back;
        // cond is replaced only once every value has converted.
        SteelCondRec read = cond;
        read.IWELD = Int16(values[1]);
        read.IHABA = Int16(values[2]);
        read.JFace = Int16(values[3]);
        read.SCARAP = Number(values[4]);
        read.KWEB = Int16(values[5]);
        read.CHUU = Int16(values[6]);
        read.GAS1 = Number(values[7]);
        read.GAS2 = Number(values[8]);
        read.FCH = Number(values[9]);
        read.StdYear = values.size() > 10 ? Int32(values[10]) : 2005;
        read.AllCasePrint = values.size() > 11 ? Truth(values[11]) : 0;
        cond = std::move(read);
    } catch (const KorvelError& e) {
        SetDefaultSteelConditions(cond);
        return {SteelConditionSource::ReadFailure, e.Number(), e.what()};
    }
    return {SteelConditionSource::File, 0, {}};
}

std::string SteelConditionReadMessage(const SteelConditionLoad& load) {
    return "エラー番号 " + numtext::PlainDigits(load.errorNumber).insert(0, " ") + "KORVEL" +
           " でエラーが発生しました。 " + "\r" + load.description;
}

std::vector<std::string> SteelConditionFileLines(const SteelCondRec& cond) {
    using numtext::PlainForm;
    // The position of each line is the index LoadSteelConditions reads, so SCARAP stands at 4. The
    // blanks PlainForm puts around a number vanish as separators on reading.
    return {SteelConditionFormatCode,
            PlainForm(cond.IWELD),
            PlainForm(cond.IHABA),
            PlainForm(cond.JFace),
            PlainForm(cond.SCARAP),
            PlainForm(cond.KWEB),
            PlainForm(cond.CHUU),
            PlainForm(cond.GAS1),
            PlainForm(cond.GAS2),
            PlainForm(cond.FCH),
            PlainForm(cond.StdYear),
            cond.AllCasePrint != 0 ? "True" : "False"};
}

void WriteSteelConditions(const SteelCondRec& cond) {
    textfile::WriteLinesAtomic(SteelConditionFilePath(), SteelConditionFileLines(cond));
}

}  // namespace korvel::steel
