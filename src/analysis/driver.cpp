// RunStaticAnalysis and ClearAnalysisResults.
#include "analysis/driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/driver_external.h"
#include "analysis/driver_windows.h"
#include "analysis/external/solver_run.h"
#include "analysis/results/case_store.h"
#include "analysis/results/listing.h"
#include "analysis/results/merge.h"
#include "analysis/run_solver.h"
#include "analysis/shared/accuracy.h"
#include "analysis/shared/analysis_run.h"
#include "analysis/shared/instability.h"
#include "analysis/shared/left_out_turns.h"
#include "analysis/shared/member_forces.h"
#include "analysis/shared/scratch_files.h"
#include "analysis/shared/solver_tables.h"
#include "analysis/shared/structure_check.h"
#include "core/fileops.h"
#include "core/model.h"
#include "core/paths.h"
#include "core/result_set.h"
#include "core/sections/section_props.h"
#include "core/sections/table_reads.h"
#include "core/settings.h"
#include "platform/error.h"
#include "platform/file_set.h"
#include "platform/folders.h"
#include "platform/numtext.h"
#include "platform/ui_port.h"
#include "platform/zentil.h"

namespace korvel::analysis {

namespace fs = std::filesystem;

namespace {

// Shows the failure left in the run's error channel, as the solver driver does.
bool Failed(const AnalysisRun& run)
{
    ShowAnalysisFailure(run);
    return false;
}

// The program folder that holds the external solver program: ProgramFolder
// when it is set, else the folder of the running executable.
std::string ProgramFolderPath()
{
    if (!core::ProgramFolder.empty()) return core::WithTrailingSlash(core::ProgramFolder);
    return core::WithTrailingSlash(folders::ProgramFolder().string());
}

// Whether the external solver treats load case lc of the model.
bool ExternalCase(const core::AnalysisModelRec& model, bool inclined, int lc)
{
    return inclined || HasForcedDispInCase(model, lc);
}

// The load cases that the external solver treats, in groups that share one
// deck: cases whose forced displacements are the same (the first card of
// each node in the case, as the deck takes it; none at all on a model whose
// inclined rollers send every case there) have the same supports and so one
// stiffness. Groups in the order of their first case, each in case order.
std::vector<std::vector<int>> ExternalCaseGroups(const core::AnalysisModelRec& model, bool inclined)
{
    using Forced = std::vector<std::array<double, 4>>;  // node, Sx, Sy, Sr of each forced node, by node
    std::vector<std::pair<Forced, std::vector<int>>> groups;
    for (int lc = 1; lc <= model.LoadCaseCount; ++lc) {
        if (!ExternalCase(model, inclined, lc)) continue;
        Forced forced;
        std::set<int> seen;
        for (int k = 1; k <= model.ForcedDispCount; ++k) {
            const core::ForcedDispRec& f = model.ForcedDisps[k];
            if (f.LoadCase != lc || !seen.insert(f.Node).second) continue;
            forced.push_back({static_cast<double>(f.Node), f.Sx, f.Sy, f.Sr});
        }
        std::sort(forced.begin(), forced.end());
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == forced; });
        if (group == groups.end()) {
            groups.push_back({std::move(forced), {lc}});
        } else {
            group->second.push_back(lc);
        }
    }
    std::vector<std::vector<int>> cases;
    for (auto& group : groups) cases.push_back(std::move(group.second));
    return cases;
}

// The first group of load cases that the external solver treats, their deck
// written and the solver started before the built-in run, so that the two
// solvers work at the same time. What the deck writer and the start did (the
// model as the deck writer left it, the deck's tables, a failure, a fault) is
// kept for the turn of that group in the case-by-case run, which reports it
// there as if the calls had been made then; a run that is never finished is
// waited for before the driver goes on, so that no solver outlives its
// analysis. The start and an abandoned run report into run states of their
// own: the analysis's run hears of them only in that turn.
class EarlyExternalCase {
public:
    EarlyExternalCase() = default;
    EarlyExternalCase(const EarlyExternalCase&) = delete;
    EarlyExternalCase& operator=(const EarlyExternalCase&) = delete;
    ~EarlyExternalCase() { Abandon(); }

    // Starts the first group of external cases of the run's model, when the
    // external solver can be started apart from the wait for it.
    void Start(const AnalysisRun& run, const std::vector<std::vector<int>>& groups)
    {
        const ExternalSolverCalls& external = TheExternalSolver();
        if (!external.StartExternalSolver || !external.FinishExternalSolver || groups.empty()) return;
        const core::AnalysisModelRec& model = run.Model();
        m_runModel = run.SharedModel();
        AnalysisRun start;
        start.SetModel(m_runModel);
        m_loadCase = groups.front().front();
        PrepareHeapForExternalCases(model, groups.front().size());
        m_model = model;  // a copy of its own: the deck writer may change what it is given
        try {
            external.WriteSolverInput(start, m_model, groups.front(), m_deck);
            m_deck.ForgetWrittenFixedEndSets();
            if (!start.Failed()) m_solverRun = external.StartExternalSolver(start, ProgramFolderPath());
        } catch (...) {
            m_fault = std::current_exception();
        }
        m_errorText = start.AnalysisErrorText;
        m_errorDetail = start.AnalysisErrorDetail;
    }

    // Whether the group started is the one whose first case is lc.
    bool Holds(int lc) const { return m_loadCase != 0 && lc == m_loadCase; }

    // The turn of the started group: the model as the deck writer left it in
    // `caseModel` and the deck's tables in `deck`, then the failure or fault
    // of the start, or else the wait for the run, reported into `run`.
    void Finish(AnalysisRun& run, core::AnalysisModelRec& caseModel, DeckTables& deck)
    {
        caseModel = std::move(m_model);  // not wanted after this turn
        deck = std::move(m_deck);
        m_loadCase = 0;
        if (m_fault) std::rethrow_exception(std::exchange(m_fault, nullptr));
        if (!m_errorText.empty()) {
            run.AnalysisErrorText = m_errorText;
            run.AnalysisErrorDetail = m_errorDetail;
            return;
        }
        TheExternalSolver().FinishExternalSolver(run, std::exchange(m_solverRun, 0), deck);
    }

private:
    // Waits for a run whose results are not wanted; what it says is dropped.
    void Abandon() noexcept
    {
        if (m_solverRun == 0) return;
        AnalysisRun dropped;
        dropped.SetModel(m_runModel);
        try {
            TheExternalSolver().FinishExternalSolver(dropped, std::exchange(m_solverRun, 0), m_deck);
        } catch (...) {
        }
    }

    int m_loadCase = 0;  // the first case of the group started
    std::shared_ptr<const core::AnalysisModelRec> m_runModel;  // the model of the run that started the case
    core::AnalysisModelRec m_model;
    DeckTables m_deck;
    int m_solverRun = 0;
    std::string m_errorText, m_errorDetail;
    std::exception_ptr m_fault;
};

// After an external call: a stiffness the solver lost, or an error beyond
// measure taken from it, refuses the analysis for its accuracy as a solution
// stage does (JudgeAccuracy); every other failure is shown as it is.
bool ExternalCallFailed(AnalysisRun& run)
{
    if (!std::isfinite(run.AnalysisAccuracy.worst)) JudgeAccuracy(run, "RunExternalSolver");
    if (!run.Failed()) return false;
    Failed(run);
    return true;
}

// Solves every load case of the run's model case by case: the cases with
// inclined rollers in play or with forced displacements by the external
// solver, one deck and run for each group of them that shares its stiffness
// (the first group perhaps started already), the others taken from the
// files of the built-in run that has just succeeded. Then the merged result
// files, the member-load rebuild and the external path's correction of FT031.
// The external cases' accuracy is their own, as the external solver measured
// it, judged once they are all in (the built-in run has judged its own);
// where the built-in run has warned already, only a worse error warns again.
// The run then records the worse of the two.
bool SolveCaseByCase(AnalysisRun& run, const std::vector<std::vector<int>>& groups, EarlyExternalCase& early)
{
    const ExternalSolverCalls& external = TheExternalSolver();
    const core::AnalysisModelRec& model = run.Model();
    const int L = model.LoadCaseCount;
    const int nodes = model.NodeCount;
    const int elements = model.ElementCount;
    const int restrained = CountSupportNodes(model, 0);

    std::size_t externalCases = 0;
    for (const std::vector<int>& cases : groups) externalCases += cases.size();
    PrepareHeapForExternalCases(model, externalCases);
    CaseStore store;
    store.Dimension(L, nodes, elements, restrained > 0);
    // The deck of the external case in hand and the solver's tables read for it.
    DeckTables deck;
    SolverResultTables results;
    BuiltInCaseFiles builtIn;
    bool builtInRead = false;
    run.ClearError();
    const SolutionAccuracy builtInAccuracy = run.AnalysisAccuracy;
    const bool builtInWarned = !run.AccuracyWarningLines.empty();
    run.AnalysisAccuracy = {};

    // Each group of external cases gets a copy of the model of its own, which
    // the deck writer may change; the built-in cases only read the run's
    // model. The group started early brings the copy its deck writer left.
    // A group is solved at the turn of its first case.
    std::vector<int> groupOf(static_cast<std::size_t>(L) + 1, -1);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const int lc : groups[g]) groupOf[static_cast<std::size_t>(lc)] = static_cast<int>(g);
    }
    for (int lc = 1; lc <= L; ++lc) {
        const int supports = CountSupportNodes(model, lc);
        const int g = groupOf[static_cast<std::size_t>(lc)];
        if (g >= 0) {
            const std::vector<int>& cases = groups[static_cast<std::size_t>(g)];
            if (cases.front() != lc) continue;  // read with its group
            core::AnalysisModelRec caseModel;
            if (early.Holds(lc)) {
                early.Finish(run, caseModel, deck);
            } else {
                caseModel = model;
                external.WriteSolverInput(run, caseModel, cases, deck);
                deck.ForgetWrittenFixedEndSets();
                if (run.Failed()) return Failed(run);
                external.RunExternalSolver(run, ProgramFolderPath(), deck);
            }
            if (ExternalCallFailed(run)) return false;
            external.ReadExternalSolverResults(run, caseModel, deck, results, store, nodes, L, supports, elements,
                                               cases);
            if (ExternalCallFailed(run)) return false;
        } else {
            if (!builtInRead) {
                builtIn = ReadBuiltInCaseFiles(nodes, elements, restrained, L);
                builtInRead = true;
            }
            CollectCaseResults(store, model, run.ModelAsRead(), nodes, L, supports, elements, lc, builtIn);
        }
    }

    // The last deck's tables and the solver's tables read for it are done
    // with: what follows takes their memory rather than fresh pages.
    deck = DeckTables{};
    results = SolverResultTables{};
    if (!(builtInWarned && run.AnalysisAccuracy.worst <= builtInAccuracy.worst)) {
        JudgeAccuracy(run, "RunExternalSolver");
        if (run.Failed()) return Failed(run);
    }
    // The results are of both runs where the built-in one delivers cases: the
    // error recorded for them is the worse of the two.
    if (builtInRead) run.AnalysisAccuracy.Take(builtInAccuracy.worst, builtInAccuracy.position, builtInAccuracy.direction);
    // The merged member forces go to the centre-moment rebuild in memory:
    // FT031 is written once. The built-in cases' forces are taken from the
    // built-in run's values, in place of the store's copies.
    CaseMatrix forces = builtInRead
                            ? WriteMergedResultsKeepingMemberForces(store, nodes, L, restrained, elements, builtIn)
                            : WriteMergedResultsKeepingMemberForces(store, nodes, L, restrained, elements);
    RebuildCentreMoments(run, forces);
    if (run.Failed()) return Failed(run);
    external.RewriteStressFile(run, model);
    if (run.Failed()) return Failed(run);
    return true;
}

// When every load case goes to the external solver (inclined rollers in
// play, or forced displacements in every load case), the built-in solution
// would be thrown away, and it cannot even be made where the structure needs
// its inclined rollers (the built-in solver holds none); nor may its accuracy
// speak for results it does not deliver. Of the built-in run only what
// decides whether the model is solved at all is kept: the structure check,
// inclined rollers included, refuses a mechanism, and a load on a turn that
// the structure leaves free (which the built-in elimination refuses), with
// the message of the built-in run's solution stage. A model too small to
// solve, or one the check cannot read, goes through the built-in run, which
// reports it in its own terms.
bool CheckForTheExternalSolver(AnalysisRun& run)
{
    const core::AnalysisModelRec& model = run.Model();
    if (model.NodeCount <= 1 || model.ElementCount == 0) return RunSolver(run);
    run.ClearError();
    run.AnalysisAccuracy = {};
    run.AccuracyWarningLines.clear();
    std::optional<MechanismAt> mechanism;
    {
        const ui::BusyCursor hourglass;
        if (!CheckStructure(model, mechanism)) return RunSolver(run);
    }
    if (!mechanism) {
        const std::vector<bool> loaded = LoadedTurns(model, LeftOutTurns(model));
        const auto turn = std::find(loaded.begin(), loaded.end(), true);
        if (turn == loaded.end()) return true;
        const int equation = static_cast<int>(turn - loaded.begin());
        const int position = (equation + 2) / 3;
        mechanism = MechanismAt{position, equation - 3 * (position - 1), equation};
    }
    const bool groups = model.AnalysisType == 2 && model.SameDispCount > 0;
    const bool paged = model.NodeCount > MaxInCoreNodes;
    const char* stage = paged ? (groups ? "DFORWARB" : "DFORWARA") : (groups ? "DSOLVE_2B" : "DSOLVE_2A");
    ReportInstability(run, stage,
                      InstabilityText(model, mechanism->equation, mechanism->position, mechanism->direction));
    return false;
}

// Steps from the solution of the run's model to the listing beside the
// model; the set is sealed last as the results of the model file whose bytes
// have the digest `model` and of the section tables `tables`.
bool SolveAndList(AnalysisRun& run, const core::ContentDigest& model, const std::vector<core::TableDigest>& tables)
{
    const core::AnalysisModelRec& m = run.Model();
    const bool inclined = HasInclinedRoller(m) && m.InclinedRollerFlag == 1;
    // The load cases the built-in run delivers: those the external solver
    // does not treat. Its accuracy is measured and judged on them alone.
    std::vector<bool> builtIn(static_cast<std::size_t>(std::max(m.LoadCaseCount, 0)) + 1, false);
    bool external = false, allExternal = true;
    for (int lc = 1; lc <= m.LoadCaseCount; ++lc) {
        builtIn[static_cast<std::size_t>(lc)] = !ExternalCase(m, inclined, lc);
        external = external || !builtIn[static_cast<std::size_t>(lc)];
        allExternal = allExternal && !builtIn[static_cast<std::size_t>(lc)];
    }

    const std::vector<std::vector<int>> groups = external ? ExternalCaseGroups(m, inclined)
                                                          : std::vector<std::vector<int>>{};
    EarlyExternalCase early;
    if (external) early.Start(run, groups);
    if (external && allExternal) {
        if (!CheckForTheExternalSolver(run)) return false;
    } else {
        if (external) run.DeliveredCases = builtIn;
        const bool solved = RunSolver(run);
        run.DeliveredCases.clear();
        if (!solved) return false;
    }
    if (external && !SolveCaseByCase(run, groups, early)) return false;

    // Each copy replaces its file whole; the stamp written after the last
    // vouches for the set, which until then is no result.
    const std::string results = core::ResultFolderPath();
    for (const char* name : {"FT031", "FT021", "FT022", "FT022A"}) {
        core::CopyReplacing(core::AnalysisWorkFolder + name, results + name);
    }
    run.ClearError();
    core::FileStep("write", core::AnalysisWorkFolder + "FT100");
    DSYSOUT1(run);
    if (run.Failed()) return Failed(run);
    DSYSOUT2(run);
    if (run.Failed()) return Failed(run);
    core::CopyReplacing(core::AnalysisWorkFolder + "FT100", core::ListingPath());
    core::SealResultSet(model, tables);
    return true;
}

// The section tables the model's sections take their values from, as their
// files are now (loaded as the first look-up would load them), and as the
// load that holds them read them: the solve looks its rows up in that load,
// and the results are of these tables as much as of the model.
std::vector<core::TableDigest> SectionTablesOfModel(const core::AnalysisModelRec& model)
{
    std::set<std::string> files;
    for (int i = 1; i <= model.SectionCount && i < static_cast<int>(model.Sections.size()); ++i) {
        for (std::string& file : core::SectionTableFiles(model.Sections[static_cast<std::size_t>(i)].Type))
            files.insert(std::move(file));
    }
    if (files.empty()) return {};
    return core::TablesAsRead(core::UseSectionTables(), std::vector<std::string>(files.begin(), files.end()));
}

// RemoveAnalysisResults on a path that is already failing: a file that cannot
// be deleted is added to the message instead of raising.
std::string RemoveResultsAfterFailure()
{
    try {
        RemoveAnalysisResults();
    } catch (const std::exception& e) {
        return std::string("\n") + e.what();
    }
    return {};
}

// The folders the analysis writes into and deletes from must be our own
// folders, never links to somewhere else.
void RefuseLinkedAnalysisFolders()
{
    core::RefuseLinkedFolder(core::WorkFolder);
    core::RefuseLinkedFolder(core::AnalysisWorkFolder);
    if (!core::ModelFile.empty()) core::RefuseLinkedFolder(core::ResultFolderPath());
}

void Refuse(const std::vector<InputProblem>& problems)
{
    std::string text = RefusedModelText;
    constexpr std::size_t kShown = 5;
    text += "\n";
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) text += "\n" + problems[i].Message;
    if (problems.size() > kShown) {
        text += "\n（ほか " + numtext::ShortForm(static_cast<double>(problems.size() - kShown)) + " 件）";
    }
    ui::MsgBox(text, ui::Buttons::Ok, core::ProductTitle, ui::Icon::Critical);
}

}  // namespace

std::vector<InputProblem> RefusalProblems(const AnalysisInputResult& input)
{
    std::vector<InputProblem> refusal;
    for (const InputProblem& p : input.Problems) {
        if (p.Kind != InputProblemKind::ErrorFile) refusal.push_back(p);
    }
    if (!input.Read) {
        if (refusal.empty()) refusal.push_back({InputProblemKind::ReadFailure, "モデルファイルを読めません"});
        return refusal;
    }
    if (!input.Usable && refusal.empty()) {
        refusal.push_back({InputProblemKind::Conversion, "解析用の単位への換算ができません"});
    }
    const core::AnalysisModelRec& m = input.Model;
    if (m.AnalysisType == 3) {
        for (int i = 1; i <= m.ForcedDispCount; ++i) {
            refusal.push_back({InputProblemKind::Control,
                               "強制変位データ　　　： 平面格子梁では強制変位を扱えません　　節点番号＝" +
                                   numtext::ShortForm(m.ForcedDisps[i].Node)});
        }
        for (int p = 1; p <= m.NodeCount; ++p) {
            const core::NodeRec& n = m.Nodes[p];
            if (n.CodeU == 4 || n.CodeV == 4 || n.CodeR == 4) {
                refusal.push_back({InputProblemKind::Control,
                                   "節点データ　　　　　： 平面格子梁では傾斜ローラー支点を扱えません　　節点番号＝" +
                                       numtext::ShortForm(n.Node)});
            }
        }
    }
    return refusal;
}

void RemoveAnalysisResults()
{
    // The set loses its stamp first: whatever is deleted after that, what
    // remains is no result.
    if (!core::ModelFile.empty() && !core::IsSymbolicLink(core::ResultFolderPath())) {
        core::BreakResultSet(core::ResultFolderPath());
    }
    // Nothing is deleted through a link in the place of a folder of ours.
    if (!core::IsSymbolicLink(core::AnalysisWorkFolder)) {
        for (const char* name : AnalysisResultFiles) core::RemoveFileIfExists(core::AnalysisWorkFolder + name);
    }
    if (core::ModelFile.empty()) return;
    const std::string results = core::ResultFolderPath();
    if (!core::IsSymbolicLink(results)) {
        for (const char* name : AnalysisResultFiles) core::RemoveFileIfExists(results + name);
    }
    core::RemoveFileIfExists(core::ListingPath());
}

void ClearAnalysisResults(std::int16_t mode)
{
    if (mode == 0) {
        core::ClearAnalysisWorkFolder();
        return;
    }
    // Only a named model has a result folder.
    if (mode != 1 || core::ModelFile.empty()) return;
    const std::string results = core::ResultFolderPath();
    if (!core::FolderExists(results)) {
        std::error_code error;
        fs::create_directory(core::FsPath(results), error);
        if (error) core::ThrowFileError("フォルダを作成できません", results, error);
    }
    // A design run's set of files cut short is finished first, so that what
    // goes now does not come back with it.
    fileset::FinishReplacement(core::FsPath(results));
    // From here on the old set is no result, whatever of it remains.
    core::BreakResultSet(results);
    // What a run cut short left of this set goes now; other temporaries
    // only once they are old enough to belong to no copy under way.
    core::RemoveResultSetTemporaryFiles(results, core::ListingPath());
    core::RemoveStaleResultTemporaryFiles(results);
    // The files the old results fed go together, so that a run cut short
    // leaves no design listing without its ratios or its stamp.
    std::vector<fileset::Change> fed;
    for (const char* name :
         {"FT031", "FT021", "SIG_S", "DSNS", "DSNS.TABLES", "DSNRC", "DSNRC.TABLES", "SIG_RC", "DSNW", "DSNW.TABLES"}) {
        if (core::FileExists(results + name)) fed.push_back({name, {}});
    }
    if (!fed.empty()) fileset::ReplaceTogether(core::FsPath(results), fed);
    for (const fileset::Change& gone : fed) {
        if (gone.Name == "DSNS") TheDesignPrintMenu().DisableDesignPrintItem(1);
        if (gone.Name == "DSNRC") TheDesignPrintMenu().DisableDesignPrintItem(2);
    }
    // The RC ratios and the timber listing of an earlier analysis would
    // describe other forces: they go from the analysis work folder as well.
    for (const char* name : {"SIG_RC", "DSNW", "DSNW.TABLES"}) core::RemoveFileIfExists(core::AnalysisWorkFolder + name);
}

std::int16_t RunStaticAnalysis(const ModelReadHandler& modelRead)
{
    AnalysisRun run;
    return RunStaticAnalysis(run, modelRead);
}

std::int16_t RunStaticAnalysis(AnalysisRun& run, const ModelReadHandler& modelRead)
{
    if (!modelRead) throw std::logic_error("RunStaticAnalysis: no handler of the model read");
    run = AnalysisRun{};
    std::string modelPath;
    try {
        modelPath = core::CurrentModelPath();  // refuses a name that is not a plain name
        RefuseLinkedAnalysisFolders();
    } catch (const std::exception& e) {
        zentil::ErrorMessage(AnalysisFailedTitle, e.what());
        return 0;
    }
    // The results will be those of exactly these bytes, and of the section
    // tables as their files are now, whatever an earlier open or preview loaded.
    const std::optional<core::ContentDigest> analysed = core::FileDigest(modelPath);
    core::RefreshLoadedTables();
    AnalysisInputResult input = ReadAnalysisInput(modelPath, false);
    // The model read goes to the caller, refused or not.
    if (input.Read) modelRead(input.AsRead);
    // A model refused before anything is solved leaves the results of before
    // as they are: they are of another model, withheld, and offered again
    // should the model become that one again (an edit undone).
    if (const std::vector<InputProblem> refusal = RefusalProblems(input); !refusal.empty()) {
        Refuse(refusal);
        return 0;
    }
    if (CountSupportNodes(input.Model, 0) == 0) {
        ui::MsgBox(NoSupportText, ui::Buttons::Ok, core::ProductTitle);
        return 0;
    }

    run.SetModel(std::move(input.Model));
    run.SetModelAsRead(std::move(input.AsRead));
    bool succeeded = false;
    try {
        const std::vector<core::TableDigest> tables = SectionTablesOfModel(run.Model());
        ClearAnalysisResults(0);
        ClearAnalysisResults(1);
        core::RestoreAnalysisResults();
        if (!analysed) throw KorvelError("モデルファイルを読めません: " + modelPath);
        succeeded = SolveAndList(run, *analysed, tables);
    } catch (const std::exception& e) {
        // A damaged result file, a file operation that failed, or anything
        // else a step raised: the analysis fails with its text.
        const std::string removal = RemoveResultsAfterFailure();
        zentil::ErrorMessage(AnalysisFailedTitle, e.what() + removal);
        return 0;
    }
    if (!succeeded) {
        const std::string removal = RemoveResultsAfterFailure();
        if (!removal.empty()) zentil::ErrorMessage(AnalysisFailedTitle, removal.substr(1));
        return 0;
    }
    try {
        core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "2");
        TheResultTextViewer().ShowResultText();
    } catch (const std::exception& e) {
        // The results were written but cannot be shown: the analysis counts
        // as failed, and its results go, so that none is taken for shown.
        const std::string removal = RemoveResultsAfterFailure();
        zentil::ErrorMessage(AnalysisFailedTitle, e.what() + removal);
        return 0;
    }
    return -1;
}

}  // namespace korvel::analysis
