// A result set is the results of one exact model: the stamp vouches for every
// file of the set, any change of the model or of a file withdraws it, an
// undone edit brings it back, and copies replace files whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fileops.h"
#include "core/keywords.h"
#include "core/modelfile.h"
#include "core/paths.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "platform/error.h"
#include "platform/ui_port.h"
#include "store_env.h"

namespace korvel::core {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::StoreEnvironment;
using testsupport::WriteBytes;

// Restores the step hook whatever a test did.
struct StepHookGuard {
    // An empty function takes the hook out again. The hooks in these tests refer to local
    // variables, so one left in place would be called after those are gone.
    ~StepHookGuard() { testing::SetFileStepHook({}); }
};

// A named model split into its work files, with a result set as an analysis
// leaves it: the result files in the result folder and the analysis work
// folder, and the listing beside the model.
class ResultSetTest : public ::testing::Test {
protected:
    // The order matters. Reading the model creates the work files from which the current digest is
    // made, and the result files must exist before the seal, because the stamp records them as
    // they are at that moment. The -20 in the ELOD card is the value that later tests edit.
    void SetUp() override
    {
        fs::create_directories(Project());
        WriteBytes(Project() / "M.inp",
                   testsupport::Cp932("@TITL   %タイトル\r\n門形\r\n\r\n@CONT   %コントロールデータ\r\n1,1,0,0\r\n\r\n"
                   "@NODE   %節点データ\r\n1,0,0,1,1,1\r\n2,0,4,0,0,0\r\n\r\n"
                   "@ELOD   %部材荷重データ\r\n1,1,-20,0,0,1,1\r\n\r\n"));
        ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
        WriteSet("forces", "moves", "listing");
        SealResultSet(CurrentModelDigest());
    }

    fs::path Project() const { return fs::path(DataRoot) / "P.kor"; }
    fs::path Results() const { return Project() / "M.ANA"; }
    // Holds a second copy of the result files. The set counts as current only while this copy and
    // the one in the result folder both match the stamp.
    fs::path An() const { return env.settings / "AN"; }
    fs::path ListingFile() const { return Project() / "M.out"; }

    // Writes the same four files into both folders and one listing beside the model. It does not
    // seal, so after a change of content the caller has to call SealResultSet, or the old stamp no
    // longer fits. Plain words do as contents wherever only the bytes are compared.
    void WriteSet(const std::string& forces, const std::string& moves, const std::string& listing)
    {
        fs::create_directories(Results());
        for (const fs::path& folder : {Results(), An()}) {
            WriteBytes(folder / "FT031", forces);
            WriteBytes(folder / "FT021", moves);
            WriteBytes(folder / "FT022", "reactions");
            WriteBytes(folder / "FT022A", "1\r\n");
        }
        WriteBytes(ListingFile(), listing);
    }

    // The member-load cards as a form saves them.
    void SaveMemberLoads(const std::string& line)
    {
        // Record 0 is a placeholder and the card goes into record 1. A line that cannot be parsed
        // leaves a count of 0.
        KeywordRecords.assign(2, KeywordRecord{});
        KeywordRecordCount = ParseKeywordLine(line, "ELOD", KeywordRecords[1]) ? 1 : 0;
        LoadSaveKeywordFile(1, "ELOD");
    }

    StoreEnvironment env;
    ui::ScriptedUiPort port;
};

TEST_F(ResultSetTest, ASealedSetIsTheResultsOfTheModelAsItIs)
{
    // Two ways to ask the same question: the first takes folder, listing and model from the
    // program's state, the second is given all three.
    EXPECT_TRUE(ResultsAreCurrent());
    EXPECT_TRUE(ResultSetVouchedFor(Results().string(), ListingFile().string(), CurrentModelDigest()));
}

TEST_F(ResultSetTest, TheModelDigestIsThatOfTheFileTheWorkFilesMake)
{
    // Work files as the forms write them, and as other programs may leave
    // them: LF line ends, a last line without its end, a lone CR, Japanese text.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"as split", ""},
        {"LF ends", "1,0,0,1,1,1\n2,0,4,0,0,0\n"},
        {"no last end", "1,0,0,1,1,1\r\n2,0,4,0,0,0"},
        {"lone CR", "1,0,0,1,1,1\r2,0,4,0,0,0\r\n"},
        {"empty line", "1,0,0,1,1,1\r\n\r\n"},
        {"Japanese", testsupport::Cp932("1,0,0,1,1,1\r\n節点\n")},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The first case keeps the NODE file as the split left it; the others overwrite it and
        // leave the remaining work files alone.
        if (std::string(what) != "as split") WriteBytes(fs::path(WorkFolder) / "NODE", bytes);
        std::string saved = (env.root / "saved.inp").string();
        WriteModelFile(false, saved);
        // The digest made from the work files must equal the digest of the bytes that saving them
        // really produces. If the two treated line ends differently, a set sealed from a saved
        // file would not be recognised as belonging to the open model.
        EXPECT_EQ(CurrentModelDigest(), DigestOf(ReadBytes(saved)));
    }
}

TEST_F(ResultSetTest, AnEditInAnyKeywordWithholdsTheResultsAndItsUndoBringsThemBack)
{
    for (const char* keyword : {"TITL", "SUBT", "CONT", "UNIT", "NODE", "ELEM", "SECT", "PLOD", "ELOD", "CLOD",
                                "TLOD", "RIGD", "DISP", "SPRG", "SPEC", "ALFA"}) {
        SCOPED_TRACE(keyword);
        const fs::path file = fs::path(WorkFolder) / keyword;
        // Not every keyword has a work file for this model. The undo therefore either writes the
        // old bytes back or removes the file that the save created.
        const bool existed = fs::exists(file);
        const std::string before = existed ? ReadBytes(file) : std::string();
        LoadSaveKeywordFile(0, keyword);
        KeywordRecord card;
        ASSERT_TRUE(ParseKeywordLine("9,9,9", keyword, card));
        KeywordRecords.push_back(card);
        // The count is kept separately from the vector, so adding a card means changing both.
        ++KeywordRecordCount;
        LoadSaveKeywordFile(1, keyword);
        EXPECT_FALSE(ResultsAreCurrent());
        if (existed) WriteBytes(file, before);
        else fs::remove(file);
        // Also prepares the next round: every keyword has to start from the sealed state, or a
        // lasting difference would hide whether its own edit was noticed.
        EXPECT_TRUE(ResultsAreCurrent());
    }
}

TEST_F(ResultSetTest, ALoadChangedAndChangedBackIsTheAnalysedModelAgain)
{
    SaveMemberLoads("1,1,-40,0,0,1,1");
    EXPECT_FALSE(ResultsAreCurrent());
    // What counts is the content and not the history: the second save writes the analysed load
    // again, so the digest matches the stamp without a new seal.
    SaveMemberLoads("1,1,-20,0,0,1,1");
    EXPECT_TRUE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, AModelFileChangedOutsideIsAnotherModelOnceOpened)
{
    std::string text = ReadBytes(Project() / "M.inp");
    // The edit is made in the model file on disk, so it reaches the work files, and with them the
    // digest, only when the model is read again.
    text.replace(text.find("-20"), 3, "-40");
    WriteBytes(Project() / "M.inp", text);
    ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
    // Restoring the results of the folder must not make them current, since they still belong to
    // the load of -20.
    RestoreAnalysisResults();
    EXPECT_FALSE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, TheSameModelOpenedAgainKeepsItsResults)
{
    // Opening splits the file that the analysis read into the work files again.
    std::string saved;
    // The empty string asks for no particular path; the call leaves the path of the written file
    // in it, which the next line uses.
    WriteModelFile(false, saved);
    // Seals with the digest of the file and not of the work files. Reopening that file must lead
    // to the same digest, or results would be lost by closing and opening a model.
    SealResultSet(FileDigest(saved).value());
    ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
    RestoreAnalysisResults();
    EXPECT_TRUE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, EveryFileOfTheSetChangedMissingOrCutWithdrawsIt)
{
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    // Changes one bit and keeps the length, so "forces" becomes "gorces". Only a comparison of
    // contents can notice that. The file must not be empty.
    const auto flip = [](const fs::path& file) {
        std::string bytes = ReadBytes(file);
        bytes[0] = static_cast<char>(bytes[0] ^ 1);
        WriteBytes(file, bytes);
    };
    // The damages reach every part the answer depends on: both copies of the result files, the
    // listing, the stamp, the model's name and its work files. Each one alone must be enough to
    // withdraw the set.
    const std::vector<Damage> damages = {
        {"forces of the result folder, one byte", [&] { flip(Results() / "FT031"); }},
        {"forces of the work folder, one byte", [&] { flip(An() / "FT031"); }},
        {"displacements cut", [&] { fs::resize_file(Results() / "FT021", 2); }},
        {"reactions missing", [&] { fs::remove(Results() / "FT022"); }},
        {"reaction nodes missing in the work folder", [&] { fs::remove(An() / "FT022A"); }},
        {"listing emptied", [&] { WriteBytes(ListingFile(), ""); }},
        {"listing missing", [&] { fs::remove(ListingFile()); }},
        {"listing of another analysis", [&] { WriteBytes(ListingFile(), "lister"); }},
        {"stamp missing", [&] { fs::remove(Results() / ResultStampFileName); }},
        {"stamp cut", [&] {
             const fs::path stamp = Results() / ResultStampFileName;
             fs::resize_file(stamp, fs::file_size(stamp) - 5);
         }},
        {"stamp of another model", [&] { SealResultSet(DigestOf("another model")); }},
        {"model without a name", [&] { ModelFile.clear(); }},
        {"work files gone", [&] { ClearWorkFolder(); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Reading the model again brings back its name and work files, which some damages take
        // away. The set is then rewritten and sealed, so no damage carries over into the next
        // round.
        ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
        WriteSet("forces", "moves", "listing");
        SealResultSet(CurrentModelDigest());
        // Without this check a set that was never valid would pass every case.
        ASSERT_TRUE(ResultsAreCurrent());
        d.apply();
        EXPECT_FALSE(ResultsAreCurrent());
    }
}

TEST_F(ResultSetTest, AFileRewrittenAtOnceWithTheSameLengthIsNotTakenForTheOld)
{
    // Digests of files are kept while the files stay as they were: a rewrite
    // within the clock's step, of the same length, must still be seen.
    for (int round = 0; round < 20; ++round) {
        WriteBytes(An() / "FT031", "forces");
        SealResultSet(CurrentModelDigest());
        ASSERT_TRUE(ResultsAreCurrent());
        // Six bytes, as before, so neither the length nor, possibly, the time of the file gives
        // the change away.
        WriteBytes(An() / "FT031", "forcez");
        ASSERT_FALSE(ResultsAreCurrent()) << round;
    }
}

TEST_F(ResultSetTest, AnAbsentFileOfTheSetMustStayAbsent)
{
    fs::remove(Results() / "FT022A");
    fs::remove(An() / "FT022A");
    // Sealing without the file records that it is absent, which is a valid state of the set and
    // not damage.
    SealResultSet(CurrentModelDigest());
    EXPECT_TRUE(ResultsAreCurrent());
    // A file of an earlier analysis turning up beside the set is a mix.
    WriteBytes(Results() / "FT022A", "1\r\n");
    EXPECT_FALSE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, ASetWithoutItsListingIsNoResult)
{
    fs::remove(ListingFile());
    SealResultSet(CurrentModelDigest());
    // The listing is held to a stricter rule than FT022A: even a set that was sealed without it is
    // not accepted.
    EXPECT_FALSE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, ABrokenSetIsNoResultWhateverRemains)
{
    BreakResultSet(Results().string());
    // The result files themselves are still there. Taking away the stamp alone is enough to make
    // them count for nothing.
    EXPECT_FALSE(fs::exists(Results() / ResultStampFileName));
    EXPECT_FALSE(ResultsAreCurrent());
    // A result folder that does not exist has nothing to break, and that must not be an error.
    EXPECT_NO_THROW(BreakResultSet((Project() / "none.ANA").string()));
}

TEST_F(ResultSetTest, ResultDrawingHoldsNothingOfWithheldResults)
{
    CurrentModel.NodeCount = 1;
    CurrentModel.ElementCount = 1;
    CurrentModel.LoadCaseCount = 1;
    // Entry 0 is unused, so one node and one element need two entries each.
    CurrentModel.Nodes.resize(2);
    CurrentModel.Nodes[1].Node = 1;
    CurrentModel.Elements.resize(2);
    CurrentModel.Elements[1].Elem = 1;
    // Real numbers this time, since the files are parsed: seven values for the element and three
    // for the node. They replace the words written by SetUp, so the set needs a new seal.
    WriteSet("1 2 3 4 5 6 7\r\n", "0.5 0.25 0.125\r\n", "listing");
    SealResultSet(CurrentModelDigest());
    const ResultDrawingData current = LoadCurrentResultDrawingData(CurrentModel);
    ASSERT_TRUE(current.Loaded());
    ASSERT_NE(current.DisplacementOf(1, 1), nullptr);
    EXPECT_EQ(current.DisplacementOf(1, 1)->D1, 0.5);

    SaveMemberLoads("1,1,-40,0,0,1,1");
    // The result files are unchanged and could still be read. Only the edited load separates this
    // call from the one above, so the empty answer comes from the check of the stamp.
    const ResultDrawingData withheld = LoadCurrentResultDrawingData(CurrentModel);
    EXPECT_FALSE(withheld.Loaded());
    EXPECT_EQ(withheld.DisplacementOf(1, 1), nullptr);
    EXPECT_EQ(withheld.StressOf(1, 1), nullptr);
}

TEST_F(ResultSetTest, WatchersHearOfEverySavedKeywordAndOfAnOpenedModel)
{
    int heard = 0;
    {
        // The watch lasts as long as this object; the block ends it before the last save.
        ModelDataWatch watch([&] { ++heard; });
        SaveMemberLoads("1,1,-40,0,0,1,1");
        EXPECT_EQ(heard, 1);
        ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
        // Opening a model splits it into several work files but must be reported once, not once
        // for each file.
        EXPECT_EQ(heard, 2);
    }
    SaveMemberLoads("1,1,-20,0,0,1,1");
    // The save after the block must not reach the callback any more.
    EXPECT_EQ(heard, 2);
}

TEST_F(ResultSetTest, ACopiedSetIsVouchedForUnderTheNewNames)
{
    fs::create_directories(Project() / "N.ANA");
    // DSNS is an additional file of the result folder. It has to travel with the copy although
    // SetUp does not write it.
    WriteBytes(Results() / "DSNS", "steel listing");
    SealResultSet(CurrentModelDigest());
    CopyResultSet(Results().string(), ListingFile().string(), (Project() / "N.ANA").string(),
                  (Project() / "N.out").string());
    EXPECT_EQ(ReadBytes(Project() / "N.ANA" / "DSNS"), "steel listing");
    EXPECT_EQ(ReadBytes(Project() / "N.out"), "listing");
    // The folder and the listing have new names, but the digest is still that of the same model,
    // so the copied stamp must hold for the copies.
    EXPECT_TRUE(ResultSetVouchedFor((Project() / "N.ANA").string(), (Project() / "N.out").string(),
                                    CurrentModelDigest()));
}

TEST_F(ResultSetTest, ASetCopyCutShortAtAnyStepIsNoResultAndTheSourceKeepsItsOwn)
{
    StepHookGuard guard;
    const std::string target = (Project() / "N.ANA").string();
    const std::string listing = (Project() / "N.out").string();
    int steps = 0;
    // The first run only counts the steps of a complete copy. The loop below then repeats the copy
    // and fails at each of those steps in turn.
    testing::SetFileStepHook([&](const std::string&, const std::string&) { ++steps; });
    fs::create_directories(target);
    CopyResultSet(Results().string(), ListingFile().string(), target, listing);
    ASSERT_GE(steps, 6);
    for (int failAt = 1; failAt <= steps; ++failAt) {
        SCOPED_TRACE(failAt);
        // Target and listing are removed before each round. Otherwise files of an earlier,
        // complete copy could make a broken one look whole.
        fs::remove_all(target);
        fs::remove(listing);
        fs::create_directories(target);
        int step = 0;
        testing::SetFileStepHook([&](const std::string&, const std::string& path) {
            // The steps count from 1 like failAt: with failAt 3, two steps pass and the third
            // throws.
            if (++step == failAt) throw KorvelError("injected at " + path);
        });
        EXPECT_THROW(CopyResultSet(Results().string(), ListingFile().string(), target, listing), KorvelError);
        // The hook goes before the checks, so nothing they do can set off the injected error.
        testing::SetFileStepHook({});
        // Wherever the copy stops, the target must not have a stamp that matches, so a partial set
        // is not accepted as a result. The source is only read and stays current.
        EXPECT_FALSE(ResultSetVouchedFor(target, listing, CurrentModelDigest()));
        EXPECT_TRUE(ResultsAreCurrent());
        // No temporary file is left behind by a failed copy.
        for (const auto& entry : fs::directory_iterator(target))
            EXPECT_FALSE(entry.path().filename().string().starts_with('.')) << entry.path();
    }
}

// --- Copies ---------------------------------------------------------------------

TEST_F(ResultSetTest, ACopyReplacesItsTargetWholeAndKeepsTheOldOneWhenItFails)
{
    StepHookGuard guard;
    const fs::path source = env.root / "big";
    // The odd 17 bytes at the end make the last piece of a copy done in blocks a partial one.
    std::string bytes(3 * 1024 * 1024 + 17, 'x');
    // Letters spread through the filler at a distance that is not a round block size let the
    // comparison notice pieces that were repeated, dropped or put in the wrong place.
    for (std::size_t i = 0; i < bytes.size(); i += 4093) bytes[i] = static_cast<char>('a' + i % 26);
    WriteBytes(source, bytes);
    const fs::path target = env.root / "copy";
    WriteBytes(target, "old");
    // Throws at the first step it is called for, while the target still holds its old content.
    testing::SetFileStepHook([](const std::string&, const std::string&) { throw KorvelError("stop"); });
    EXPECT_THROW(CopyReplacing(source.string(), target.string()), KorvelError);
    EXPECT_EQ(ReadBytes(target), "old");
    testing::SetFileStepHook({});
    // The complete listing shows that the failed copy left no temporary file beside its target.
    EXPECT_EQ(testsupport::Listing(env.root), (std::vector<std::string>{"Documents/", "big", "copy"}));
    CopyReplacing(source.string(), target.string());
    EXPECT_EQ(ReadBytes(target), bytes);
}

TEST_F(ResultSetTest, ACopyReplacesALinkAndNeverWritesThroughIt)
{
    const fs::path source = env.root / "source";
    const fs::path elsewhere = env.root / "elsewhere";
    WriteBytes(source, "new");
    WriteBytes(elsewhere, "kept");
    fs::create_symlink(elsewhere, env.root / "link");
    CopyReplacing(source.string(), (env.root / "link").string());
    // The link itself must be replaced by an ordinary file. Writing through it would have changed
    // the file it points to, which is checked below.
    EXPECT_FALSE(fs::is_symlink(env.root / "link"));
    EXPECT_EQ(ReadBytes(env.root / "link"), "new");
    EXPECT_EQ(ReadBytes(elsewhere), "kept");
}

TEST_F(ResultSetTest, ACopyOfAMissingFileOrAFolderFailsAndNamesBothFiles)
{
    const std::string target = (env.root / "t").string();
    try {
        CopyReplacing((env.root / "missing").string(), target);
        FAIL() << "no error";
    } catch (const KorvelError& e) {
        // Searching for the name together with the arrow shows that the message has the source in
        // front of the target.
        EXPECT_NE(std::string(e.what()).find("missing -> "), std::string::npos) << e.what();
    }
    // The source exists here but is a folder, which must fail as well and leave no target behind.
    EXPECT_THROW(CopyReplacing(env.settings.string(), target), KorvelError);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ResultSetTest, AProcessKilledAtAnyMomentOfACopyLeavesTheOldFileOrTheNewOne)
{
    const fs::path source = env.root / "new";
    const std::string bytes(2 * 1024 * 1024, 'n');
    WriteBytes(source, bytes);
    const fs::path target = env.root / "target";
    // The delay before the kill grows by 700 microseconds a round, from 0.5 ms to 8.2 ms, so the
    // signal meets the copy at different points. Each round starts from the old content again.
    for (int round = 0; round < 12; ++round) {
        WriteBytes(target, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child copies without end, so the signal is sure to find it at work. It never
            // returns into the test framework: an exception ends it with status 3, which the
            // WIFSIGNALED check below then reports.
            for (;;) {
                try {
                    CopyReplacing(source.string(), target.string(), false);
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        ::usleep(static_cast<useconds_t>(500 + round * 700));
        ::kill(child, SIGKILL);
        // Waiting makes sure that the child is gone before the target is read, so the content can
        // no longer change.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = ReadBytes(target);
        // A mixture or a shortened file would match neither value. The message gives only the
        // size, because the content may be 2 MB long.
        EXPECT_TRUE(now == "old" || now == bytes) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST_F(ResultSetTest, ASectionTableChangedAddedOrGoneSinceTheAnalysisWithholdsItsResults)
{
    const fs::path tables = env.settings / "鋼材TABLE";
    fs::create_directories(tables);
    const std::string h = "H\r\nH,B\r\n(mm)\r\n588,300,12,20,13,187.2,114400,9009,24.71,6.937,3889,600.6\r\n";
    WriteBytes(tables / "H.CSV", h);
    // Seals with the digests of two tables, of which H-2.CSV does not exist yet. The stamp thus
    // also records that it was absent, and its later appearance counts as a change.
    const auto seal = [&] {
        SealResultSet(CurrentModelDigest(), TableDigests({"鋼材TABLE/H.CSV", "鋼材TABLE/H-2.CSV"}));
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    // Each change comes with an undo that restores the exact earlier state, so the same seal must
    // become valid again.
    const std::vector<Change> changes = {
        {"Ix halved", [&] {
             std::string edited = h;
             // Six digits are replaced by five, so this edit also makes the file one byte shorter.
             edited.replace(edited.find("114400"), 6, "57200");
             WriteBytes(tables / "H.CSV", edited);
         }, [&] { WriteBytes(tables / "H.CSV", h); }},
        {"a row added",
         [&] { WriteBytes(tables / "H.CSV", h + "600,200,11,17,13,131.7,75600,2270,24,4.15,2520,227\r\n"); },
         [&] { WriteBytes(tables / "H.CSV", h); }},
        {"the table gone", [&] { fs::remove(tables / "H.CSV"); }, [&] { WriteBytes(tables / "H.CSV", h); }},
        {"an update file waiting to be merged", [&] { WriteBytes(tables / "H-2.CSV", h); },
         [&] { fs::remove(tables / "H-2.CSV"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        seal();
        ASSERT_TRUE(ResultsAreCurrent());
        c.apply();
        EXPECT_FALSE(ResultsAreCurrent());
        // The direct question must give the same answer. The model digest passed in is unchanged,
        // so the refusal can only come from the tables.
        EXPECT_FALSE(ResultSetVouchedFor(Results().string(), ListingFile().string(), CurrentModelDigest()));
        c.undo();
        EXPECT_TRUE(ResultsAreCurrent());
    }
    // A table the analysis did not read changes nothing.
    seal();
    // PIPE.CSV is not among the tables named in the seal, so a new file of that name must not
    // withdraw the results.
    WriteBytes(tables / "PIPE.CSV", "PIPE\r\n");
    EXPECT_TRUE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, AStampThatNamesNoSectionTablesVouchesForNothing)
{
    // A set sealed by a version of the program that did not record the
    // tables it read: the same entries under the first heading.
    const fs::path stamp = Results() / ResultStampFileName;
    std::string text = ReadBytes(stamp);
    // A search that may match only at position 0 is a test for the beginning of the text. It makes
    // sure that the replacement below hits the heading.
    ASSERT_EQ(text.rfind("KORVEL RESULT SET 2\r\n", 0), 0u) << text;
    // Only the digit of the heading changes and all entries stay correct, so the refusal can come
    // from nothing but the heading.
    text.replace(0, std::string("KORVEL RESULT SET 2").size(), "KORVEL RESULT SET 1");
    WriteBytes(stamp, text);
    EXPECT_FALSE(ResultsAreCurrent());
}

TEST_F(ResultSetTest, TheTemporariesOfACutWriteOfTheSetGoAndNothingElse)
{
    // A temporary of the set is named with a dot, the name of one of its files, another dot and
    // six letters or digits. The stamp and the listing have such temporaries too.
    const std::vector<fs::path> own = {Results() / ".FT021.a1B2c3", Results() / ".FT031.zzzzzz",
                                       Results() / ".FT022A.000000", Results() / ".RESULT.STAMP.Q9w8E7",
                                       Project() / ".M.out.k3k3k3"};
    // Near misses that must stay: a file outside the set, five characters in place of six, no
    // leading dot, a further ending, another model's listing, the model file and an ordinary file.
    const std::vector<fs::path> others = {Results() / ".DSNS.a1b2c3",  Results() / ".FT031.a1b2c",
                                          Results() / "FT031.a1b2c3",  Results() / ".FT031.a1b2c3.x",
                                          Project() / ".N.out.a1b2c3", Project() / ".M.inp.a1b2c3",
                                          Results() / "KUMI"};
    for (const fs::path& file : own) WriteBytes(file, "cut");
    for (const fs::path& file : others) WriteBytes(file, "kept");
    // A link of such a name is not followed, and what it names stays.
    WriteBytes(env.root / "elsewhere", "kept");
    fs::create_symlink(env.root / "elsewhere", Results() / ".FT022.b2b2b2");
    // Counts the files removed. The link is not among them, although its name has the right form.
    EXPECT_EQ(RemoveResultSetTemporaryFiles(Results().string(), ListingFile().string()), 5);
    // The status of the entry itself is asked for, so a link would not be followed here.
    for (const fs::path& file : own) EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    for (const fs::path& file : others) EXPECT_EQ(ReadBytes(file), "kept") << file;
    EXPECT_TRUE(fs::is_symlink(Results() / ".FT022.b2b2b2"));
    EXPECT_EQ(ReadBytes(env.root / "elsewhere"), "kept");
    // So does opening the model.
    WriteBytes(Results() / ".FT021.a1B2c3", "cut");
    WriteBytes(Project() / ".M.out.k3k3k3", "cut");
    ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
    EXPECT_FALSE(fs::exists(Results() / ".FT021.a1B2c3"));
    EXPECT_FALSE(fs::exists(Project() / ".M.out.k3k3k3"));
    // Opening a model clears with the same restraint: the temporary of a file outside the set
    // remains.
    EXPECT_EQ(ReadBytes(Results() / ".DSNS.a1b2c3"), "kept");
}

TEST_F(ResultSetTest, AModelFileChangedByAnotherProgramSinceItWasReadOrWrittenIsKnownAsSuch)
{
    const fs::path model = Project() / "M.inp";
    // Kept so that the same bytes can be written again at the end of the test.
    const std::string read = ReadBytes(model);
    EXPECT_FALSE(ModelFileChangedOutside());
    WriteBytes(model, read + "@PLOD\r\n1,2,0,-5,0\r\n");
    EXPECT_TRUE(ModelFileChangedOutside());
    // The program's own save is the file it knows from then on.
    WriteModelFile(false);
    EXPECT_FALSE(ModelFileChangedOutside());
    WriteBytes(model, "replaced\r\n");
    EXPECT_TRUE(ModelFileChangedOutside());
    // A file that is gone holds nothing to lose; one made where there was
    // none when the model was opened does.
    fs::remove(model);
    EXPECT_FALSE(ModelFileChangedOutside());
    // Opening succeeds although the model file is gone. From here on the program knows that there
    // was no file.
    ASSERT_TRUE(ReadModelFile("P.kor/", "M.inp"));
    EXPECT_FALSE(ModelFileChangedOutside());
    // These are the very bytes of the first opening, yet they count as a change, because the
    // comparison is with the latest opening, when no file existed.
    WriteBytes(model, read);
    EXPECT_TRUE(ModelFileChangedOutside());
    // Another model's file is not this one's.
    ModelFile = "N.inp";
    // Only the name differs from the check before, which was true. What is known about M.inp must
    // not be applied to N.inp.
    EXPECT_FALSE(ModelFileChangedOutside());
}

}  // namespace
}  // namespace korvel::core
