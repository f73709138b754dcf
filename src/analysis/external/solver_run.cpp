// The external solver run.
#include "analysis/external/solver_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <limits>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "analysis/external/deck_tables.h"
#include "analysis/external/solver_results.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/scratch_files.h"
#include "core/paths.h"
#include "platform/error.h"
#include "platform/numtext.h"
#include "platform/textfile.h"
#include "platform/zentil.h"
#include "solver/deck_companion.h"
#include "solver/heap_pages.h"

// Runs the external solver as a child process in the analysis work folder and turns its outcome
// into the run's stage error. StartExternalSolver deletes the previous run's output, writes the
// control file and spawns the program; FinishExternalSolver waits for it and then judges the run
// by the files found on disk. The process id joins the two halves, with 0 meaning that nothing was
// started. Helpers throw KorvelError, which both halves catch and record under
// "RunExternalSolver". The deck tables are needed only at the end, to name the deck's nodes in the
// model's terms.
extern char** environ;

namespace korvel::analysis {

namespace {

namespace fs = std::filesystem;

// An absent file is no error to fs::remove, so a first run passes; only a file that exists and
// cannot be deleted raises KorvelError.
void RemoveIfPresent(const fs::path& file)
{
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) throw KorvelError("前回の出力ファイル " + file.string() + " を削除できません（" + ec.message() + "）");
}

// The deck's vertical axis is Z where the model's is Y, and the rotation RY is shown as θ; other
// names pass unchanged.
std::string DirectionName(const std::string& deckDirection)
{
    if (deckDirection == "Z") return "Y";
    if (deckDirection == "RY") return "θ";
    return deckDirection;
}

// The node of an instability report in the model's terms: the model node
// number, or the member on which the deck added the node.
std::string NodeInModelTerms(const DeckTables& deck, int deckNode)
{
    if (deckNode >= 1 && deckNode <= deck.DeckNodeCount) {
        if (deck.DeckNodes[deckNode].Node != 0) return "NODE =" + numtext::ShortForm(deck.DeckNodes[deckNode].Node);
        // A deck node with model node 0 has no number of its own, so the first deck element that
        // ends at it and carries a member number names it. For example, node 13 ending a piece of
        // member 7 is reported as a node along member 7. Pieces with Elem 0 are passed over.
        for (int e = 1; e <= deck.DeckElementCount; ++e) {
            const DeckElementRec& piece = deck.DeckElements[e];
            if (piece.Elem != 0 && (piece.NodeI == deckNode || piece.NodeJ == deckNode)) {
                return "要素番号 " + numtext::ShortForm(piece.Elem) + " の途中の節点";
            }
        }
    }
    return "入力デッキの節点 " + numtext::ShortForm(deckNode);
}

// Numbers the same directions as DirectionName for the accuracy record: Z is 2, RY is 3 and
// anything else, X included, is 1.
int DirectionNumber(const std::string& deckDirection)
{
    if (deckDirection == "Z") return 2;
    if (deckDirection == "RY") return 3;
    return 1;
}

// The solver's error file as a message: its first line, or for a load on a
// motion nothing resists the node and direction in the model's terms (the
// deck's node named through `deck`, the tables of the deck it ran on). A
// stiffness that the solver's rounding lost is its accuracy: taken as an
// error beyond measure at the node (into `accuracy`), with the refusal's
// text for the run's model as the message.
std::string ErrorFileMessage(const AnalysisRun& run, SolutionAccuracy& accuracy, const fs::path& file,
                             const DeckTables& deck)
{
    std::vector<std::string> lines;
    try {
        lines = textfile::ReadLines(file);
    } catch (const KorvelError& e) {
        return std::string("外部ソルバーのエラーファイルを読めません（") + e.what() + "）";
    }
    std::string message;
    // A tagged line anywhere in the file wins over plain text, so the loop goes on after keeping
    // the first line that is not blank.
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string tag, direction;
        int deckNode = 0;
        // The node is read only once the tag has matched, so for another tag the stream still
        // stands before the node number and the ILLCONDITIONED test can go on from there. A tagged
        // line with a missing or unreadable field falls through and serves as plain text.
        if (words >> tag && tag == "UNSTABLE" && words >> deckNode >> direction) {
            return "不安定構造     " + NodeInModelTerms(deck, deckNode) + "     " + DirectionName(direction) +
                   " 方向  剛性　ありません";
        }
        if (tag == "ILLCONDITIONED" && words >> deckNode >> direction) {
            // The infinity also tells FinishExternalSolver, which tests whether the worst error is
            // finite, that this was a refusal for accuracy.
            accuracy.Take(std::numeric_limits<double>::infinity(), NodePositionOfDeckNode(deck, deckNode),
                          DirectionNumber(direction));
            return AccuracyRefusalText(run.Model(), accuracy);
        }
        if (message.empty()) message = zentil::TrimBlanks(line);
    }
    return message.empty() ? "外部ソルバーがエラーファイルを残しました" : message;
}

// The work folder as the control file names it: the absolute path, or, when
// CP932 cannot hold that path, the path relative to the analysis work folder
// (the solver's working folder), which is "../WK/" beside it.
std::string ControlFileWorkFolder()
{
    const std::string& work = core::WorkFolder;
    if (textfile::FitsCp932(work)) return work;
    const fs::path relative =
        fs::path(work).lexically_relative(fs::path(core::AnalysisWorkFolder)).lexically_normal();
    const std::string text = relative.string();
    // The relative path is empty when none can be formed between the two folders; it must also fit
    // CP932 itself.
    if (relative.empty() || !textfile::FitsCp932(text)) {
        throw KorvelError("作業フォルダのパスにシフトJISで書けない文字があるため、外部ソルバーに渡せません: " + work);
    }
    return text.ends_with('/') ? text : text + "/";
}

std::string Quoted(const fs::path& p) { return "「" + p.string() + "」"; }

}  // namespace

void PrepareHeapForExternalCases(const core::AnalysisModelRec& model, std::size_t cases)
{
    // Three times the values of the solver's node and member tables.
    constexpr std::uintmax_t SmallTables = std::uintmax_t{4} << 20;
    // The counts follow the result tables: 6 values per node and 12 per member in each case. With
    // 1000 nodes and 1000 members that is 18000 values, or 432000 bytes per case after the factor
    // 3; 9 cases stay below the 4 MiB limit, while 10 cases (4320000 bytes) reach it and prepare
    // the heap.
    const std::uintmax_t values = static_cast<std::uintmax_t>(std::max(model.NodeCount, 0)) * 6 +
                                  static_cast<std::uintmax_t>(std::max(model.ElementCount, 0)) * 12;
    const std::uintmax_t bytes = 3 * cases * values * sizeof(double);
    if (bytes >= SmallTables) solver::PrepareHeapInHugePages(bytes, false);
}

// Returns without waiting. The caller owns the process id and must hand it to WaitForProgram once,
// or the ended child stays unreaped.
int StartProgram(const std::string& programPath, const std::string& workingFolder)
{
    if (access(programPath.c_str(), X_OK) != 0) {
        throw KorvelError("外部ソルバー " + Quoted(programPath) + " を起動できません（" + std::strerror(errno) + "）");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change happens in the child only, so this process keeps its own working folder.
    int rc = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    if (rc == 0) {
        std::vector<char*> argv{const_cast<char*>(programPath.c_str()), nullptr};
        rc = posix_spawn(&pid, programPath.c_str(), &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn and its helpers return the error code rather than set errno, hence rc in the
    // message.
    if (rc != 0) {
        throw KorvelError("外部ソルバー " + Quoted(programPath) + " を起動できません（" + std::strerror(rc) + "）");
    }
    return static_cast<int>(pid);
}

int WaitForProgram(int processId)
{
    int status = 0;
    // A signal arriving here can interrupt the wait with EINTR while the child still runs, so the
    // wait is repeated; other errors are final.
    while (waitpid(static_cast<pid_t>(processId), &status, 0) < 0) {
        if (errno != EINTR) {
            throw KorvelError(std::string("外部ソルバーの終了を待てません（") + std::strerror(errno) + "）");
        }
    }
    // A normal exit gives its status, 0 to 255, and leaves the judgement to the caller; death by a
    // signal has no status and raises KorvelError.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        throw KorvelError("外部ソルバーが異常終了しました（シグナル " + numtext::ShortForm(WTERMSIG(status)) + "）");
    }
    throw KorvelError("外部ソルバーが異常終了しました");
}

int ShellAndWait(const std::string& programPath, const std::string& workingFolder)
{
    return WaitForProgram(StartProgram(programPath, workingFolder));
}

// Trims programFolder in place and ends it with a slash, so the caller sees the changed text.
// Returns the process id, or 0 after a KorvelError has been recorded as the stage error.
int StartExternalSolver(AnalysisRun& run, std::string& programFolder)
{
    programFolder = zentil::TrimBlanks(programFolder);
    if (programFolder.empty() || programFolder.back() != '/') programFolder += '/';
    try {
        const fs::path analysisFolder = core::AnalysisWorkFolder;
        const fs::path workFolder = core::WorkFolder;
        // Old output must go before the start: FinishExternalSolver goes by which files exist, and
        // a leftover error file or table would pass for this run's.
        RemoveIfPresent(analysisFolder / SolverOutputFileName);
        RemoveIfPresent(analysisFolder / SolverErrorFileName);
        RemoveIfPresent(solver::AccuracyPath(analysisFolder / SolverOutputFileName));
        for (const char* table : SolverResultTableNames) RemoveIfPresent(workFolder / table);

        // The solver reads its file names and work folder from here, so the control file must be
        // complete before the program starts.
        ReplaceOrdinaryFile(analysisFolder / SolverControlFileName,
                            {"FT999.INP", SolverOutputFileName, SolverErrorFileName, ControlFileWorkFolder()});

        return StartProgram(programFolder + SolverProgramName, core::AnalysisWorkFolder);
    } catch (const KorvelError& e) {
        run.SetStageError("RunExternalSolver", e.what());
    }
    return 0;
}

void FinishExternalSolver(AnalysisRun& run, int solverRun, const DeckTables& deck)
{
    // The start failed and has already set its stage error, which must stand.
    if (solverRun == 0) return;
    try {
        const fs::path analysisFolder = core::AnalysisWorkFolder;
        const fs::path workFolder = core::WorkFolder;
        const int exitStatus = WaitForProgram(solverRun);
        const fs::path errorFile = analysisFolder / SolverErrorFileName;
        // The error file comes before the exit status because it says more: its message is
        // reported even if the program ended with 0.
        if (fs::exists(errorFile)) {
            const std::string message = ErrorFileMessage(run, run.AnalysisAccuracy, errorFile, deck);
            if (!std::isfinite(run.AnalysisAccuracy.worst)) {
                // Refused for its accuracy, as a solution stage refuses.
                run.SetStageError("RunExternalSolver", message);
                return;
            }
            throw KorvelError("外部ソルバー：" + message);
        }
        if (exitStatus != 0) {
            throw KorvelError("外部ソルバーが終了コード " + numtext::ShortForm(exitStatus) + " で終了しました");
        }
        // Only the presence of the tables is tested here; their contents are checked when
        // ParseSolverOutput reads them.
        for (const char* table : SolverResultTableNames) {
            if (!fs::exists(workFolder / table)) {
                throw KorvelError(std::string("外部ソルバーが結果ファイル ") + table + " を出力しませんでした");
            }
        }
        const fs::path accuracy = solver::AccuracyPath(analysisFolder / SolverOutputFileName);
        if (!fs::exists(accuracy)) {
            throw KorvelError("外部ソルバーが精度の出力 " + accuracy.filename().string() + " を出力しませんでした");
        }
    } catch (const KorvelError& e) {
        run.SetStageError("RunExternalSolver", e.what());
    }
}

// Start and finish in one blocking call; a caller with other work to do meanwhile can use the two
// halves itself.
void RunExternalSolver(AnalysisRun& run, std::string& programFolder, const DeckTables& deck)
{
    const int solverRun = StartExternalSolver(run, programFolder);
    FinishExternalSolver(run, solverRun, deck);
}

}  // namespace korvel::analysis
