// The solver program.
#include "solver/solver_program.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"
#include "solver/deck_companion.h"
#include "solver/deck_reader.h"
#include "solver/plane_solution.h"
#include "solver/result_tables.h"

namespace korvel::solver {

namespace {

namespace fs = std::filesystem;

struct ControlFile {
    fs::path deck, output, error, tables;
};

fs::path InFolder(const fs::path& folder, const std::string& name)
{
    const fs::path p(name);
    return p.is_absolute() ? p : folder / p;
}

ControlFile ReadControl(const fs::path& folder)
{
    const fs::path file = folder / ControlFileName;
    if (!fs::exists(file)) throw KorvelError(std::string("制御ファイル ") + ControlFileName + " がありません");
    const std::vector<std::string> lines = textfile::ReadLines(file);
    if (lines.size() < 4) throw KorvelError(std::string("制御ファイル ") + ControlFileName + " の行が足りません");
    std::vector<std::string> names;
    for (int k = 0; k < 4; ++k) {
        names.push_back(zentil::TrimBlanks(lines[k]));
        if (names.back().empty()) {
            throw KorvelError(std::string("制御ファイル ") + ControlFileName + " の " +
                              numtext::ShortForm(k + 1) + " 行目が空です");
        }
    }
    return {InFolder(folder, names[0]), InFolder(folder, names[1]), InFolder(folder, names[2]),
            InFolder(folder, names[3])};
}

// The companion of exact values beside the deck, when there is a readable one.
std::optional<ExactValues> Companion(const fs::path& deck)
{
    const fs::path file = ExactValuesPath(deck);
    std::error_code missing;
    if (!fs::is_regular_file(file, missing)) return std::nullopt;
    try {
        const textfile::FileLines lines(file);
        return ParseExactValues(lines.Lines());
    } catch (const std::exception&) {
        return std::nullopt;  // an unreadable companion is no companion
    }
}

// A deck of several load cases: each case solved with the structure's
// factors, its records going out to the tables as it is done (each table is
// written to a temporary file through a bounded buffer, so that no table,
// nor a case's part of one, is ever held whole, and put in its place only when every case is in: a case
// that fails leaves no table); then the measured accuracy, one line per
// case, and the printed output: its head and where the tables are (they
// would only be copied there).
void WriteCases(Deck& deck, const ControlFile& control)
{
    const std::pair<const char*, ResultTable> tables[] = {{"FOR030", ResultTable::NodeResults},
                                                          {"FOR031", ResultTable::BeamForces},
                                                          {"FOR032", ResultTable::BoundaryForces}};
    std::optional<textfile::FileStream> streams[3];
    std::string text;  // a table's counts line, on its way to its file
    std::string accuracy;
    SolvePlaneCases(deck, [&](int loadCase, const PlaneResults& results) {
        // The files are begun with the first case's results: a structure
        // that cannot be solved is reported as such, whatever the folder.
        for (int t = 0; t < 3 && !streams[t]; ++t) {
            streams[t].emplace(control.tables / tables[t].first, textfile::FileStream::Mode::Replace);
            AppendTableHead(text, tables[t].second, deck);
            streams[t]->Bytes(text);
            text.clear();
        }
        for (int t = 0; t < 3; ++t) WriteTableCase(*streams[t], tables[t].second, results, loadCase, deck);
        accuracy += AccuracyLine(results.accuracy) + "\r\n";
    });
    for (auto& stream : streams) {
        if (stream) stream->Finish();
    }
    textfile::WriteBytesAtomicUnsynced(AccuracyPath(control.output), accuracy);
    textfile::WriteBytesAtomicUnsynced(control.output, PrintedOutputOfCases(deck));
}

int Fail(const fs::path& errorFile, const std::vector<std::string>& lines)
{
    try {
        textfile::WriteLines(errorFile, lines);
        return ExitFailure;
    } catch (const std::exception&) {
        return ExitNoErrorFile;
    }
}

}  // namespace

int RunSolverProgram(const fs::path& folder, const BeforeDeck& beforeDeck)
{
    fs::path errorFile = folder / DefaultErrorFileName;
    try {
        const ControlFile control = ReadControl(folder);
        errorFile = control.error;
        std::error_code ignored;
        fs::remove(errorFile, ignored);
        fs::remove(AccuracyPath(control.output), ignored);

        if (beforeDeck) {
            std::error_code noSize;
            const std::uintmax_t size = fs::file_size(control.deck, noSize);
            if (!noSize) beforeDeck(size);
        }
        // The deck file's lines go as soon as the deck is read: what follows
        // reuses their memory.
        Deck deck = [&] {
            const std::optional<ExactValues> companion = Companion(control.deck);
            const textfile::FileLines lines(control.deck);
            return ReadDeck(lines.Lines(), companion ? &*companion : nullptr);
        }();
        if (deck.Cases() > 1) {
            WriteCases(deck, control);
            return ExitSuccess;
        }
        const PlaneResults results = SolvePlane(deck);

        // Work files: the program reads the tables as soon as this one ends
        // and deletes all four before the next run, so they are replaced
        // whole but not waited for on the disk. Each table file is written
        // as soon as its table is in the printed output.
        std::string printed = PrintedOutputHead(deck, results);
        const std::pair<const char*, ResultTable> tables[] = {{"FOR030", ResultTable::NodeResults},
                                                              {"FOR031", ResultTable::BeamForces},
                                                              {"FOR032", ResultTable::BoundaryForces}};
        for (const auto& [name, table] : tables) {
            const std::size_t start = AppendPrintedTable(printed, table, results);
            textfile::WriteBytesAtomicUnsynced(control.tables / name, std::string_view(printed).substr(start));
        }
        textfile::WriteBytesAtomicUnsynced(AccuracyPath(control.output), AccuracyLine(results.accuracy) + "\r\n");
        textfile::WriteBytesAtomicUnsynced(control.output, printed);
        return ExitSuccess;
    } catch (const UnstableNode& e) {
        return Fail(errorFile, {e.what(), "UNSTABLE " + numtext::ShortForm(e.DeckNode()) + " " + e.Direction()});
    } catch (const LostStiffnessNode& e) {
        return Fail(errorFile,
                    {e.what(), "ILLCONDITIONED " + numtext::ShortForm(e.DeckNode()) + " " + e.Direction()});
    } catch (const std::exception& e) {
        return Fail(errorFile, {e.what()});
    }
}

}  // namespace korvel::solver
