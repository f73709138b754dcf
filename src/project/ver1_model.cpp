/*
 * Reads a first-version model, kept as numbered files beside each other, and turns it into the
 * card lines of a model file. FindVer1File locates a file, Ver1Values splits it into values, and
 * ReadVer1Model or ConvertVer1Lines takes them strictly in order, so a value left unread would
 * shift those that follow. The former gathers counts, nodes and elements, the latter the whole
 * text that ConvertVer1Model writes. Both set shared Ft variables as their last step, so a file
 * found damaged on the way leaves these as they were.
 */
#include "project/ver1_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"

namespace korvel::project::ver1 {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the step through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string DamagedMessage(const std::string& file)
{
    return "旧バージョンデータのファイル " + file + " が壊れています。";
}

// The values of a first-version file in reading order: separated by commas,
// blanks, tabs or line ends; double quotes around a value are removed.
class Ver1Values {
public:
    Ver1Values(std::vector<std::string> lines, std::string fileName) : m_file(std::move(fileName))
    {
        for (const auto& line : lines) {
            std::string token;
            bool quoted = false;
            // Empty tokens are dropped, so a run of separators counts as one: "1,,2" gives two
            // values, not three.
            auto flush = [&] {
                if (!token.empty()) m_values.push_back(token);
                token.clear();
            };
            for (char c : line) {
                if (c == '"') {
                    quoted = !quoted;
                    continue;
                }
                // Inside quotes a separator is part of the value. The quote state starts afresh on
                // each line, so an unclosed quote does not reach into the next one.
                if (!quoted && (c == ',' || c == ' ' || c == '\t' || c == '\r')) {
                    flush();
                    continue;
                }
                token += c;
            }
            flush();
        }
    }
    double Number()
    {
        // Running out of values and a value that is no number are the same damage. Fail does not
        // return, so the read below stays within the list, and the position moves on only after a
        // good value.
        if (m_next >= m_values.size() || !numtext::IsCompleteNumber(m_values[m_next])) Fail();
        return numtext::Val(m_values[m_next++]);
    }
    std::int32_t Whole()
    {
        auto v = numtext::TryRoundInt32(Number());
        if (!v) Fail();
        return *v;
    }
    std::int32_t Count()
    {
        std::int32_t n = Whole();
        // A negative count would make the loops that use it run zero times and pass the damage
        // over in silence.
        if (n < 0) Fail();
        return n;
    }
    [[noreturn]] void Fail() const { throw KorvelError(DamagedMessage(m_file)); }

private:
    std::vector<std::string> m_values;
    std::size_t m_next = 0;
    std::string m_file;
};

std::vector<std::string> ReadFileLines(const fs::path& file)
{
    try {
        return textfile::ReadLines(file);
    } catch (const KorvelError&) {
        // The reader's own reason is replaced by the damage message, which gives the file name
        // without its folder.
        throw KorvelError(DamagedMessage(file.filename().string()));
    }
}

// The values of file n, or of its default contents when it is missing.
Ver1Values ValuesOf(const std::string& prefix, int number)
{
    auto file = FindVer1File(prefix, number);
    if (file) return Ver1Values(ReadFileLines(*file), file->filename().string());
    // A single 0 reads as a count of no records. File 4 needs one load case holding no loads, and
    // file 10 a kind code 0 with no groups, which becomes analysis type 1.
    std::vector<std::string> defaults{"0"};
    if (number == 4) defaults = {"1", "0"};
    if (number == 10) defaults = {"0", "0"};
    return Ver1Values(defaults, fs::path(Ver1FileName(prefix, number)).filename().string());
}

std::int16_t CheckedKind(Ver1Values& values)
{
    std::int32_t code = values.Whole();
    // Codes 0 to 2 become the analysis types 1 to 3; others are refused before the conversion
    // narrows them.
    if (code < 0 || code > 2) values.Fail();
    return AnalysisKindOfCode(code);
}

std::string Join(const std::vector<double>& numbers)
{
    std::string card;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) card += ",";
        card += numtext::ShortForm(numbers[i]);
    }
    return card;
}

}  // namespace

std::string Ver1FileName(const std::string& prefix, int number)
{
    // Prefix "/old/M1" and number 3 give "/old/M1ft003".
    return prefix + "ft" + numtext::FormatMask(number, "000");
}

std::optional<fs::path> FindVer1File(const std::string& prefix, int number)
{
    fs::path wanted(Ver1FileName(prefix, number));
    fs::path folder = wanted.parent_path();
    // A prefix without a folder means the current one; an empty path could not be listed.
    if (folder.empty()) folder = ".";
    std::string name = Lower(wanted.filename().string());
    std::error_code ec;
    fs::path exact = folder / wanted.filename();
    // The exact spelling wins; the listing is searched only when it is not there, and then the
    // first name that differs in case alone is taken. A folder that cannot be listed counts as
    // having no such file.
    if (fs::is_regular_file(exact, ec)) return exact;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (Lower(it->path().filename().string()) == name && it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

std::int16_t AnalysisKindOfCode(std::int32_t code) { return static_cast<std::int16_t>(code + 1); }

Ver1Model ReadVer1Model(const std::string& folder, const std::string& name)
{
    const std::string prefix = folder + name;
    Ver1Model m;
    if (auto title = FindVer1File(prefix, 77)) {
        auto lines = ReadFileLines(*title);
        std::string first = lines.empty() ? std::string() : lines.front();
        // A quoted title may hold commas: from a line "A, B",3 with its quotes, the closing quote
        // stands at 5, so four characters from 1 give A, B. Without a closing quote the rest of
        // the line is taken.
        if (!first.empty() && first.front() == '"') {
            auto close = first.find('"', 1);
            first = first.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        } else {
            // An unquoted title ends at the first comma and loses the blanks around it; a title of
            // blanks alone becomes empty.
            first = first.substr(0, first.find(','));
            auto b = first.find_first_not_of(" \t");
            auto e = first.find_last_not_of(" \t\r");
            first = b == std::string::npos ? std::string() : first.substr(b, e - b + 1);
        }
        m.Title = first;
    }
    {
        auto v = ValuesOf(prefix, 1);
        m.NodeCount = v.Count();
        for (std::int32_t i = 1; i <= m.NodeCount; ++i) {
            m.NodeNo.push_back(v.Whole());
            m.NodeX.push_back(v.Number());
            m.NodeY.push_back(v.Number());
            // The last three of a node's six values are not kept, but they have to be read to
            // reach the next node, and they must be numbers too.
            for (int k = 0; k < 3; ++k) v.Number();
        }
    }
    {
        auto v = ValuesOf(prefix, 2);
        m.ElementCount = v.Count();
        for (std::int32_t i = 1; i <= m.ElementCount; ++i) {
            m.ElemNo.push_back(v.Whole());
            m.ElemNodeI.push_back(v.Whole());
            m.ElemNodeJ.push_back(v.Whole());
            // Of an element's eight values, the fourth, fifth, seventh and eighth are passed over
            // in the same way.
            v.Number();
            v.Number();
            m.ElemSection.push_back(v.Whole());
            v.Number();
            v.Number();
        }
    }
    // For the files read this way the leading count is enough; the records after it are not looked
    // at.
    m.SectionCount = ValuesOf(prefix, 3).Count();
    m.LoadCaseCount = ValuesOf(prefix, 4).Count();
    m.RigidZoneCount = ValuesOf(prefix, 8).Count();
    m.NodeSpringCount = ValuesOf(prefix, 9).Count();
    {
        auto v = ValuesOf(prefix, 10);
        m.AnalysisType = CheckedKind(v);
    }
    m.FrameFactorCount = ValuesOf(prefix, 11).Count();
    m.EndSpringCount = ValuesOf(prefix, 15).Count();

    // A missing title file leaves FtTitle at its former value, whereas an empty one clears it.
    if (m.Title) FtTitle = *m.Title;
    FtNodeCount = m.NodeCount;
    FtElementCount = m.ElementCount;
    FtSectionCount = m.SectionCount;
    FtLoadCaseCount = m.LoadCaseCount;
    FtRigidZoneCount = m.RigidZoneCount;
    FtNodeSpringCount = m.NodeSpringCount;
    FtAnalysisType = m.AnalysisType;
    FtFrameFactorCount = m.FrameFactorCount;
    FtEndSpringCount = m.EndSpringCount;
    return m;
}

// Cuts the drive, then the folders, then the ending: "C:\old\ABCD.kor" becomes "\old\ABCD.kor",
// "ABCD.kor", "ABCD" and at last "ABC". The limit of three characters applies to names with ".kor"
// alone; others are kept whole.
std::string ModelNameFromPath(const std::string& path)
{
    std::string text = zentil::TrimBlanks(path);
    if (text.empty()) return "";
    if (auto colon = text.find(':'); colon != std::string::npos) text = text.substr(colon + 1);
    if (auto slash = text.find_last_of("/\\"); slash != std::string::npos) text = text.substr(slash + 1);
    if (auto kor = text.find(".kor"); kor != std::string::npos) {
        text = text.substr(0, kor);
        if (text.size() > 3) text = text.substr(0, 3);
    }
    return text;
}

std::vector<std::string> ConvertVer1Lines(const std::string& prefix)
{
    std::vector<std::string> out;
    auto section = [&](const char* header, const std::vector<std::string>& cards) {
        out.emplace_back(header);
        out.insert(out.end(), cards.begin(), cards.end());
        out.emplace_back("");
    };
    // Records of `width` values each after a count.
    auto records = [&](int number, int width, int keep) {
        auto v = ValuesOf(prefix, number);
        std::vector<std::string> cards;
        std::int32_t n = v.Count();
        for (std::int32_t i = 0; i < n; ++i) {
            std::vector<double> values;
            for (int k = 0; k < width; ++k) {
                double x = v.Number();
                // Values past `keep` are read but left out of the card: the elements have 8 and
                // write 7.
                if (k < keep) values.push_back(x);
            }
            cards.push_back(Join(values));
        }
        return cards;
    };

    if (auto title = FindVer1File(prefix, 77)) {
        auto lines = ReadFileLines(*title);
        // The title line goes in whole, without the cutting ReadVer1Model does. Without a title
        // file the section is left out altogether.
        section("@TITL   %タイトル", {lines.empty() ? std::string() : lines.front()});
    }
    section("@SUBT   %サブタイトル", {ModelNameFromPath(prefix)});
    section("@NODE   %節点データ", records(1, 6, 6));
    section("@ELEM   %要素データ", records(2, 8, 7));
    {
        auto v = ValuesOf(prefix, 3);
        std::vector<std::string> cards;
        std::int32_t n = v.Count();
        for (std::int32_t i = 0; i < n; ++i) {
            // Declarators in one declaration are evaluated from left to right, so the values
            // arrive in file order.
            double no = v.Number(), type = v.Number();
            double p1 = v.Number(), p2 = v.Number(), p3 = v.Number(), p4 = v.Number();
            double phi = v.Number(), e = v.Number(), g = v.Number();
            double q1 = p1, q2 = p2, q3 = p3, q4 = p4;
            if (type == 0) {
                // Each type has its own scale factors, and type 0 also swaps the last two: 2, 3,
                // 4, 5 become 20000, 300000000, 50000, 400000000. A type without a branch keeps
                // its values as read.
                q1 = p1 * 10000, q2 = p2 * 100000000, q3 = p4 * 10000, q4 = p3 * 100000000;
            } else if (type == 1) {
                q1 = p1 * 100, q2 = p2 * 100, q3 = p4 * 10000, q4 = 0;
            } else if (type == 2 || type == 3 || type == 4) {
                q1 = p1 * 1000, q2 = p2 * 1000, q3 = p3 * 1000, q4 = p4 * 1000;
            }
            cards.push_back(Join({no, type, q1, q2, q3, q4, phi, e / 10000, g / 10000}) + ",");
        }
        section("@SECT   %断面性能データ", cards);
    }
    // Kept outside the block because the load files 5 to 7 hold one count per case and do not say
    // how many cases there are; file 4 therefore has to be read before them.
    std::int32_t cases = 0;
    {
        auto v = ValuesOf(prefix, 4);
        cases = v.Count();
        std::vector<std::string> cards;
        for (std::int32_t c = 1; c <= cases; ++c) {
            std::int32_t n = v.Count();
            for (std::int32_t i = 0; i < n; ++i) {
                // The case number is put in front, since the cards are no longer grouped by case:
                // a load 5,1,0,0 of case 2 becomes "2,5,1,0,0".
                std::vector<double> values{static_cast<double>(c)};
                for (int k = 0; k < 4; ++k) values.push_back(v.Number());
                cards.push_back(Join(values));
            }
        }
        section("@PLOD   %節点荷重データ", cards);
    }
    auto caseBlocks = [&](int number, int width, const char* header) {
        auto file = FindVer1File(prefix, number);
        // A missing file leaves out the section. The default of ValuesOf would not do here: its
        // single 0 covers one case, and a second case would fail for want of a count.
        if (!file) return;
        Ver1Values v(ReadFileLines(*file), file->filename().string());
        std::vector<std::string> cards;
        for (std::int32_t c = 1; c <= cases; ++c) {
            std::int32_t n = v.Count();
            for (std::int32_t i = 0; i < n; ++i) {
                std::vector<double> values{static_cast<double>(c)};
                for (int k = 0; k < width; ++k) values.push_back(v.Number());
                cards.push_back(Join(values));
            }
        }
        section(header, cards);
    };
    caseBlocks(5, 6, "@ELOD   %部材荷重データ");
    caseBlocks(6, 7, "@CLOD   %ＣＭＱ荷重データ");
    caseBlocks(7, 7, "@TLOD   %温度荷重データ");
    section("@RIGD   %剛域データ", records(8, 3, 3));
    section("@SPRG   %支点ばねデータ", records(9, 4, 4));
    std::int16_t kind = 1;
    {
        auto v = ValuesOf(prefix, 10);
        kind = CheckedKind(v);
        std::vector<std::string> cards;
        // The groups are read for types 2 and 3 only. A group is a count and that many numbers:
        // group 1 with 3 and 4 gives the card "1,3,4". Type 1 still writes the section, without
        // cards.
        if (kind != 1) {
            std::int32_t groups = v.Count();
            for (std::int32_t g = 1; g <= groups; ++g) {
                std::int32_t k = v.Count();
                std::string card = numtext::ShortForm(g);
                for (std::int32_t i = 0; i < k; ++i) card += "," + numtext::ShortForm(v.Whole());
                cards.push_back(card);
            }
        }
        section("@DISP   %同一変形グループデータ", cards);
    }
    section("@ALFA   %フレーム倍率データ", records(11, 3, 3));
    // Needs the type from file 10 and the cases from file 4, so it comes after both: type 2 with 3
    // cases gives "2,3,0".
    section("@CONT   %コントロールデータ", {numtext::ShortForm(kind) + "," + numtext::ShortForm(cases) + ",0"});
    section("@UNIT   %単位", {"0,0,9.80665"});
    FtLoadCaseCount = cases;
    FtAnalysisType = kind;
    return out;
}

std::string TargetRefusal(const std::string& target)
{
    // Catches the empty text as well, which back() below could not take.
    if (target.find_first_not_of(' ') == std::string::npos) return "変換先のモデルファイル名を入力してください。";
    std::error_code ec;
    if (fs::is_directory(target, ec) || target.back() == '/')
        return "変換先にはフォルダではなくモデルファイル名を指定してください。";
    // The length test comes first so that the cut of four characters cannot start before the text.
    // Case does not matter: ".INP" serves too.
    if (target.size() < 4 || Lower(target.substr(target.size() - 4)) != ".inp")
        return "変換先のモデルファイル名は「.inp」で終わる名前にしてください。";
    return "";
}

std::string FolderQuestion(const std::string& folder)
{
    return "新しいフォルダ" + folder + "を作成してよろしいですか？";
}

ConvertResult ConvertVer1Model(const std::string& source, const std::string& target, const AskYesNo& ask)
{
    // An existing target file brings no question here; ConvertAndOpenVer1Model asks about it
    // before the call.
    if (auto refusal = TargetRefusal(target); !refusal.empty()) throw KorvelError(refusal);
    // The whole file is made before anything is written.
    auto lines = ConvertVer1Lines(source);
    fs::path file(target);
    fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        if (!ask(FolderQuestion(folder.string()))) return ConvertResult::Declined;
        // Makes one level only, so a missing parent folder ends in this error too.
        if (!fs::create_directory(folder, ec) || ec)
            throw KorvelError("フォルダ" + folder.string() + "を作成できませんでした。");
    }
    textfile::WriteLinesAtomic(file, lines);
    return ConvertResult::Written;
}

}  // namespace korvel::project::ver1
