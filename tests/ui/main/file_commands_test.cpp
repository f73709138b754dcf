// The model file commands of the main window: save, save as, open, delete
// model, printer settings and the input print, with the project browser,
// the print windows, the drawing windows and the explanation window faked.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "command_fakes.h"
#include "core/input_data_list.h"
#include "core/forms/form_placement.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace file_commands_test {

using namespace korvel;
using namespace korvel::test;

namespace {

using Mode = core::ProjectBrowserMode;

// The numbers are what the tests hand to mnuFileItem_Click, so they have to follow that handler's
// numbering; a wrong one would run another command.
constexpr int NewItem = 1;
constexpr int OpenItem = 2;
constexpr int SaveItem = 4;
constexpr int SaveAsItem = 5;
constexpr int DeleteModelItem = 6;
constexpr int PrinterItem = 13;
constexpr int PrintItem = 14;

// The control data message is compared whole, but the failed write only by its beginning, since
// the path of the file follows it.
const std::string NoControlData = "データ未入力です！！！";
const std::string WriteFailed = "モデルファイルを保存できませんでした。\n";
// Stands in M.inp before each save case. It has no "@NODE" in it, so a file left alone cannot be
// mistaken for one the command wrote.
const std::string OldBytes = "OLD MODEL\r\n";

// None opens no input form, Valid opens one that commits its record when closed, and Refusing
// opens one that will not close and so has to stop the command.
enum class Form { None, Valid, Refusing };

// One row of the save table: the state before the command, what the browser and the disk do, then
// what must hold afterwards. The last two members have defaults, so a row that leaves them out
// starts edited, with InpELEM as its form.
struct FileCase {
    const char* what;
    int item;
    // When false, both the project folder and the model file name start empty.
    bool named;
    bool cont;
    Form form;
    bool browserOk;
    // When true, the project is "GONE.kor/", a folder the test never creates, so the write has
    // nowhere to go.
    bool writeFails;
    // Expected.
    std::vector<Mode> modes;
    // With nullptr the test also demands that neither N.inp nor S.inp exists and that M.inp keeps
    // its old bytes.
    const char* writtenAs;   // the model file holding the work files, or nullptr
    // -1 stands for edits not yet saved and 0 for a saved model.
    std::int16_t inputSaved;
    const char* modelFile;
    bool windowsShown;
    const char* message;     // "" none, "CONT" no control data, "WRITE" a failed write
    // Starting at -1 lets a row that expects 0 prove that the command cleared the flag; rows
    // starting at 0 cover a model without edits.
    std::int16_t savedBefore = -1;
    const char* formName = "InpELEM";
};

}  // namespace

// Adds to the command fixture a data root with one project folder, a scripted project browser and
// a reference copy of the model file to compare with.
class FileCommandTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        core::DataRoot = (m_root / "data").string() + "/";
        fs::create_directories(DataRootPath() / "P.kor");
    }

    // The browser: naming or saving under a new name into `project`, or
    // cancelling (the names as they were).
    void ScriptBrowser(bool ok, const std::string& project)
    {
        // The answer and the project are captured by value because the browser calls this after
        // ScriptBrowser has returned.
        browser.onSelect = [ok, project](Mode mode) {
            if (!ok) {
                if (mode == Mode::NameAndSave) core::ModelFile.clear();
                return false;
            }
            // Naming only sets the names. Writing N.inp is left to the command under test, so the
            // file proves that save went on after the browser closed.
            if (mode == Mode::NameAndSave) {
                core::ProjectFolder = project;
                core::ModelFile = "N.inp";
            } else if (mode == Mode::SaveAs) {
                core::ProjectFolder = project;
                core::ModelFile = "S.inp";
                // For save as, the browser writes the file itself. A form's record can be in S.inp
                // only if the command closed the form before it showed the browser.
                core::WriteModelFile(false);
            } else if (mode == Mode::OpenModel) {
                // Only the names change here; no work files are read, so the tests using this
                // script check windows and flags, not the model's data.
                core::ProjectFolder = project;
                core::ModelFile = "O.inp";
            }
            return true;
        };
    }

    // Writes the present work files to a path outside the data root and returns the bytes. Call it
    // after the command, when a form's record is already in the work folder. It uses the program's
    // own writer, so it shows that the right data was written, not that the format is right.
    std::string Expected()
    {
        std::string path = (m_root / "expected.inp").string();
        core::WriteModelFile(false, path);
        return ReadBytes(path);
    }
};

TEST_F(FileCommandTest, SaveAndSaveAsFollowTheirSequences)
{
    const std::vector<FileCase> cases = {
        {"named save", SaveItem, true, true, Form::None, true, false, {}, "M.inp", 0, "M.inp", false, ""},
        {"named save commits a valid form", SaveItem, true, true, Form::Valid, true, false, {}, "M.inp", 0, "M.inp",
         false, ""},
        {"a refusing form stops save", SaveItem, true, true, Form::Refusing, true, false, {}, nullptr, -1, "M.inp",
         false, ""},
        {"save without control data", SaveItem, true, false, Form::None, true, false, {}, nullptr, -1, "M.inp", false,
         "CONT"},
        {"unnamed save names the model", SaveItem, false, true, Form::None, true, false, {Mode::NameAndSave}, "N.inp",
         0, "N.inp", false, ""},
        {"unnamed save cancelled", SaveItem, false, true, Form::None, false, false, {Mode::NameAndSave}, nullptr, -1,
         "", false, ""},
        {"unnamed save without control data asks no name", SaveItem, false, false, Form::None, true, false, {},
         nullptr, -1, "", false, "CONT"},
        {"a failed write keeps the flag", SaveItem, true, true, Form::None, true, true, {}, nullptr, -1, "M.inp",
         false, "WRITE"},
        {"a failed write after naming", SaveItem, false, true, Form::None, true, true, {Mode::NameAndSave}, nullptr,
         -1, "N.inp", false, "WRITE"},
        {"save as", SaveAsItem, true, true, Form::None, true, false, {Mode::SaveAs}, "S.inp", 0, "S.inp", true, ""},
        {"save as commits a valid form", SaveAsItem, true, true, Form::Valid, true, false, {Mode::SaveAs}, "S.inp", 0,
         "S.inp", true, ""},
        {"save as cancelled keeps the flag", SaveAsItem, true, true, Form::None, false, false, {Mode::SaveAs},
         nullptr, -1, "M.inp", false, ""},
        {"a refusing form stops save as", SaveAsItem, true, true, Form::Refusing, true, false, {}, nullptr, -1,
         "M.inp", false, ""},
        {"save as needs no control data", SaveAsItem, false, false, Form::None, true, false, {Mode::SaveAs}, "S.inp",
         0, "S.inp", true, ""},
        {"an unchanged model is saved all the same", SaveItem, true, true, Form::None, true, false, {}, "M.inp", 0,
         "M.inp", false, "", 0},
        {"save commits a forced-displacement form", SaveItem, true, true, Form::Valid, true, false, {}, "M.inp", 0,
         "M.inp", false, "", 0, "InpSPEC"},
        {"save as commits a forced-displacement form", SaveAsItem, true, true, Form::Valid, true, false,
         {Mode::SaveAs}, "S.inp", 0, "S.inp", true, "", 0, "InpSPEC"},
        {"save as cancelled on an unchanged model", SaveAsItem, true, true, Form::None, false, false, {Mode::SaveAs},
         nullptr, 0, "M.inp", false, "", 0},
    };
    // All rows share one window and one set of folders, so each pass first removes what the row
    // before left behind.
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Window().UnloadOtherWindows();
        // Qt frees objects given to deleteLater only when their event is delivered. No event loop
        // runs here, so it is delivered by hand before the next row opens windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each case starts on a model of its own: the file of the case before
        // is no file the program read or wrote for this one.
        core::NewModel();
        // Without this, a CONT file from an earlier row would supply the control data that the
        // "without control data" rows must lack.
        core::ClearWorkFolder();
        // An N.inp written by "unnamed save names the model" would otherwise fail the next row,
        // which expects no such file after a cancel.
        fs::remove_all(DataRootPath() / "P.kor");
        fs::create_directories(DataRootPath() / "P.kor");
        const std::string project = c.writeFails ? "GONE.kor/" : "P.kor/";
        core::ProjectFolder = c.named ? project : "";
        core::ModelFile = c.named ? "M.inp" : "";
        // Written for unnamed rows too, so they also show that a model file already in the project
        // is not overwritten.
        WriteFile(DataRootPath() / "P.kor" / "M.inp", OldBytes);
        WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n2,6,0,1,1,1\r\n");
        if (c.cont) WriteFile(Settings() / "WK" / "CONT", "1,1,0,0\r\n");
        core::InputSaved = c.savedBefore;
        FakeInputForm* form = nullptr;
        // The last argument is the record a valid form commits; the same text is looked for in the
        // saved file below.
        if (c.form != Form::None) form = AddForm(c.formName, c.form == Form::Valid, "1,1,2,1,0,0\r\n");
        // The browser gets the same project as the row, so in "a failed write after naming" the
        // new name also points into the folder that does not exist.
        ScriptBrowser(c.browserOk, project);
        browser.modes.clear();
        drawing.captions.clear();  // the drawing windows went with the others
        // Emptied after the set-up, so that the checks below see only what the command itself did.
        log.clear();
        m_port.messages.clear();
        // No row expects more than one message, so three answers are enough.
        m_port.Queue(ui::Answer::Ok, 3);

        Window().mnuFileItem_Click(c.item);

        EXPECT_EQ(browser.modes, c.modes);
        EXPECT_EQ(core::InputSaved, c.inputSaved);
        EXPECT_EQ(core::ModelFile, c.modelFile);
        // This is P.kor even for the failing rows, whose project is GONE.kor; their check is that
        // nothing changed here.
        const fs::path saved = DataRootPath() / "P.kor";
        if (c.writtenAs != nullptr) {
            EXPECT_EQ(ReadBytes(saved / c.writtenAs), Expected());
            // Equal bytes alone would also pass if both files lacked the nodes, so the section
            // itself is looked for.
            EXPECT_NE(ReadBytes(saved / c.writtenAs).find("@NODE"), std::string::npos);
            if (c.form == Form::Valid) {
                // The form's record in the file shows that the form was committed before the file
                // was written, not after.
                EXPECT_NE(ReadBytes(saved / c.writtenAs).find("1,1,2,1,0,0"), std::string::npos);
            }
        } else {
            EXPECT_FALSE(fs::exists(saved / "N.inp"));
            EXPECT_FALSE(fs::exists(saved / "S.inp"));
        }
        // M.inp may change only when it is the target. After "save as", for example, S.inp is new
        // and M.inp must still hold the old bytes.
        if (std::string(c.writtenAs ? c.writtenAs : "") != "M.inp") {
            EXPECT_EQ(ReadBytes(saved / "M.inp"), OldBytes);
        }
        if (form != nullptr && c.form == Form::Refusing) {
            EXPECT_TRUE(core::IsInputFormOpen(form));
            // The command asks a refusing form once and gives up; it does not try again.
            EXPECT_EQ(form->closeCalls, 1);
        }
        // The order counts: the panel, then the input model drawing, then the explanation window.
        const std::vector<std::string> windows = {"panel", "model:入力データモデル図", "remark"};
        if (c.windowsShown) {
            EXPECT_EQ(log, windows);
        } else {
            EXPECT_TRUE(log.empty());
        }
        const std::string message = c.message;
        if (message.empty()) {
            // The streamed text is evaluated only when the check fails, and then there is a
            // message, so front() is never called on an empty list.
            EXPECT_TRUE(m_port.messages.empty()) << m_port.messages.front().text;
        } else {
            // An assertion, since the lines below index the first message. When it fails, the rows
            // that remain are not run.
            ASSERT_EQ(m_port.messages.size(), 1u);
            if (message == "CONT") {
                EXPECT_EQ(m_port.messages[0].text, NoControlData);
                EXPECT_EQ(m_port.messages[0].title, Window().windowTitle().toStdString());
            } else {
                // rfind with position 0 looks only at the start, so a result of 0 means the text
                // begins with WriteFailed.
                EXPECT_EQ(m_port.messages[0].text.rfind(WriteFailed, 0), 0u) << m_port.messages[0].text;
                EXPECT_NE(m_port.messages[0].text.find("GONE.kor"), std::string::npos);
                EXPECT_EQ(m_port.messages[0].title, core::ProductTitle);
            }
        }
        // A refusing form is still open at this point and would otherwise outlive its row, the
        // last one included.
        if (form != nullptr && core::IsInputFormOpen(form)) {
            Window().UnloadOtherWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(FileCommandTest, OpenShowsTheModelWindowsWithACleanFlag)
{
    // With nothing unsaved the open command asks no question, so no answer is queued and the
    // message list must stay empty.
    core::InputSaved = 0;
    // Offsets as if many forms had been opened; opening a model must bring them back to 1700 and
    // -250.
    core::InputFormOffsetX = 4000;
    core::InputFormOffsetY = 900;
    AddForm("InpNODE", true);
    ScriptBrowser(true, "P.kor/");
    Window().mnuFileItem_Click(OpenItem);
    EXPECT_EQ(browser.modes, std::vector<Mode>{Mode::OpenModel});
    EXPECT_EQ(core::ModelFile, "O.inp");
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_EQ(core::InputFormOffsetX, 1700);
    EXPECT_EQ(core::InputFormOffsetY, -250);
    EXPECT_EQ(log, (std::vector<std::string>{"panel", "model:入力データモデル図", "remark"}));
    // InpNODE, open before, is gone. The model drawing is faked, so it appears in the log but not
    // among the child windows.
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"frmInputMenu", "frmREMARK"}));
    EXPECT_EQ(core::ActiveInputForm(), nullptr);
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(FileCommandTest, OpenCancelledChangesNothing)
{
    // The open model, saved, with its windows; its edits since are left.
    core::ProjectFolder = "P.kor/";
    core::ModelFile = "M.inp";
    // Two nodes go into M.inp, then the work file is cut to one. The saved and the edited model
    // differ, so the checks can tell which of them survived.
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n2,5,0,1,1,1\r\n");
    core::WriteModelFile(false);
    const std::string saved = ReadBytes(DataRootPath() / "P.kor" / "M.inp");
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
    WriteFile(Settings() / "AN" / "FT031", "results\r\n");
    core::InputSaved = -1;
    core::InputFormOffsetX = 4000;
    core::InputFormOffsetY = 900;
    // This adds the single "remark" that the log must hold at the end; a second entry would mean
    // the cancelled command had shown windows again.
    ui::Hooks().ShowRemarkWindow();
    drawing.captions = {"入力データモデル図"};
    Window().setWindowTitle("ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << P.kor/M.inp >>");
    // Taken after the explanation window is shown, so that window has to survive the cancel as
    // well.
    const std::vector<std::string> before = ChildNames();
    m_port.Queue(ui::Answer::No);  // the edits are not saved
    // The browser's Cancel puts the names back as they were.
    browser.onSelect = [](Mode) { return false; };
    Window().mnuFileItem_Click(OpenItem);
    EXPECT_EQ(browser.modes, std::vector<Mode>{Mode::OpenModel});
    EXPECT_EQ(ChildNames(), before);
    EXPECT_EQ(log, std::vector<std::string>{"remark"});
    EXPECT_EQ(core::ProjectFolder, "P.kor/");
    EXPECT_EQ(core::ModelFile, "M.inp");
    EXPECT_EQ(core::InputFormOffsetX, 4000);
    EXPECT_EQ(core::InputFormOffsetY, 900);
    EXPECT_EQ(Window().windowTitle().toStdString(), "ＫＯＲＶＥＬ　Ｆｏｒ　Ｗｉｎｄｏｗｓ    << P.kor/M.inp >>");
    // The edits the user did not save are still the model, still unsaved;
    // the file and the results are untouched.
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "NODE"), "1,0,0,1,1,1\r\n");
    EXPECT_EQ(ReadBytes(Settings() / "AN" / "FT031"), "results\r\n");
    EXPECT_EQ(ReadBytes(DataRootPath() / "P.kor" / "M.inp"), saved);
    EXPECT_EQ(core::InputSaved, -1);
    // The model window was not drawn again either.
    EXPECT_TRUE(drawing.draws.empty());
}

// A model never saved, Cancel in the browser: it is still there, unsaved.
TEST_F(FileCommandTest, OpenCancelledKeepsAModelNeverSaved)
{
    // With no name there is no file to read the model back from; the work files are its only copy.
    core::ProjectFolder.clear();
    core::ModelFile.clear();
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n2,5,0,1,1,1\r\n");
    WriteFile(Settings() / "WK" / "CONT", "1,1\r\n");
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::No);
    browser.onSelect = [](Mode) { return false; };
    Window().mnuFileItem_Click(OpenItem);
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "NODE"), "1,0,0,1,1,1\r\n2,5,0,1,1,1\r\n");
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "CONT"), "1,1\r\n");
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_TRUE(core::ModelFile.empty());
}

// はい to the save question, then Cancel: the model was saved and stays open,
// no longer edited.
TEST_F(FileCommandTest, OpenCancelledAfterASaveKeepsTheSavedModel)
{
    core::ProjectFolder = "P.kor/";
    core::ModelFile = "M.inp";
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::Yes);
    browser.onSelect = [](Mode) { return false; };
    Window().mnuFileItem_Click(OpenItem);
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "NODE"), "1,0,0,1,1,1\r\n");
    EXPECT_NE(ReadBytes(DataRootPath() / "P.kor" / "M.inp").find("1,0,0,1,1,1"), std::string::npos);
    // The answer Yes saved the edits, so the cancel that follows must not set the flag back to -1.
    EXPECT_EQ(core::InputSaved, 0);
    EXPECT_EQ(core::ModelFile, "M.inp");
}

// The browser read another model into the work folder but could not open it,
// and the user cancelled: the open model's files, its unsaved edits
// included, are put back, and its results come again from its result folder.
TEST_F(FileCommandTest, OpenCancelledAfterAFailedReadPutsTheModelBack)
{
    core::ProjectFolder = "P.kor/";
    core::ModelFile = "M.inp";
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
    // The browser below overwrites NODE but never writes ELEM, so the two files check both cases:
    // one replaced by other data and one removed.
    WriteFile(Settings() / "WK" / "ELEM", "1,1,2\r\n");
    fs::create_directories(DataRootPath() / "P.kor" / "M.ANA");
    WriteFile(DataRootPath() / "P.kor" / "M.ANA" / "FT031", "mine\r\n");
    WriteFile(Settings() / "AN" / "FT031", "mine\r\n");
    core::InputSaved = -1;
    m_port.Queue(ui::Answer::No);
    // Plays a read that failed halfway: the work folder holds another model's node, the results
    // are cleared, and the browser still reports a cancel.
    browser.onSelect = [this](Mode) {
        core::ClearWorkFolder();
        WriteFile(Settings() / "WK" / "NODE", "9,9,9,1,1,1\r\n");
        core::ClearAnalysisWorkFolder();
        return false;
    };
    Window().mnuFileItem_Click(OpenItem);
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "NODE"), "1,0,0,1,1,1\r\n");
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "ELEM"), "1,1,2\r\n");
    EXPECT_EQ(ReadBytes(Settings() / "AN" / "FT031"), "mine\r\n");
    EXPECT_EQ(core::InputSaved, -1);
}

// What the open command keeps for a cancel is the model's own: its keyword
// files and the last batch print choice come back; page drawings and
// listings of earlier prints (hundreds of megabytes after a large batch) are
// neither held nor put back.
TEST_F(FileCommandTest, OpenKeepsForItsCancelOnlyTheModelsFiles)
{
    core::ProjectFolder = "P.kor/";
    core::ModelFile = "M.inp";
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
    WriteFile(Settings() / "WK" / "AllPrnSet.txt", "-1\r\n0\r\n5\r\n");
    // One mebibyte (1 << 20 bytes) stands in for a large page drawing.
    WriteFile(Settings() / "WK" / "1.dxf", std::string(1 << 20, 'x'));
    WriteFile(Settings() / "WK" / "TmpFile.inp", "listing\r\n");
    m_port.Queue(ui::Answer::No);
    core::InputSaved = -1;
    browser.onSelect = [this](Mode) {
        // The browser empties the work folder, so whatever is there after the cancel was put back
        // by the command.
        core::ClearWorkFolder();
        WriteFile(Settings() / "WK" / "NODE", "9,9,9,1,1,1\r\n");
        return false;
    };
    Window().mnuFileItem_Click(OpenItem);
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "NODE"), "1,0,0,1,1,1\r\n");
    EXPECT_EQ(ReadBytes(Settings() / "WK" / "AllPrnSet.txt"), "-1\r\n0\r\n5\r\n");
    EXPECT_FALSE(fs::exists(Settings() / "WK" / "1.dxf"));
    EXPECT_FALSE(fs::exists(Settings() / "WK" / "TmpFile.inp"));
}

TEST_F(FileCommandTest, OpenAnsweredCancelInTheSaveQuestionKeepsTheModel)
{
    core::InputSaved = -1;
    core::ModelFile = "M.inp";
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n");
    m_port.Queue(ui::Answer::Cancel);
    Window().mnuFileItem_Click(OpenItem);
    // The question comes before the browser, so Cancel must end the command without the browser
    // being asked.
    EXPECT_TRUE(browser.modes.empty());
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_EQ(core::ModelFile, "M.inp");
    EXPECT_TRUE(fs::exists(Settings() / "WK" / "NODE"));
}

// After the open model was deleted (or a model converted), its windows come
// back as a new model's do: the panel, the input model window in its first
// place and the explanation window.
TEST_F(FileCommandTest, ReopenedModelWindowsAreThoseOfANewModel)
{
    // A real new model gives the reference. Comparing with it, not with fixed names, keeps the two
    // ways of showing the windows alike.
    Window().mnuFileItem_Click(NewItem);
    const std::vector<std::string> newModel = log;
    const std::vector<std::string> children = ChildNames();
    log.clear();
    Window().UnloadOtherWindows();
    drawing.captions.clear();  // the drawing windows went with the others
    EXPECT_TRUE(ChildNames().empty());
    // Moved away from their first values, so the check below proves that reopening resets them.
    core::InputFormOffsetX = 4000;
    core::InputFormOffsetY = 900;
    Window().ReopenModelWindows();
    EXPECT_EQ(log, newModel);
    EXPECT_EQ(ChildNames(), children);
    EXPECT_EQ(core::InputFormOffsetX, 1700);
    EXPECT_EQ(core::InputFormOffsetY, -250);
    EXPECT_EQ(core::ActiveInputForm(), nullptr);
}

TEST_F(FileCommandTest, DeleteModelAndPrinterSettingsOnlyShowTheirWindows)
{
    // The flag says there are unsaved edits, yet neither command may ask about them; the empty
    // message list at the end checks this.
    core::InputSaved = -1;
    core::ModelFile = "M.inp";
    Window().mnuFileItem_Click(DeleteModelItem);
    EXPECT_EQ(browser.modes, std::vector<Mode>{Mode::DeleteModel});
    Window().mnuFileItem_Click(PrinterItem);
    EXPECT_EQ(print.shown, std::vector<std::string>{"frmPrinterSet2"});
    EXPECT_EQ(core::InputSaved, -1);
    EXPECT_EQ(core::ModelFile, "M.inp");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(m_port.messages.empty());
}

TEST_F(FileCommandTest, PrintInputWritesTheListingAndShowsThePreviewOfKindOne)
{
    WriteFile(Settings() / "WK" / "CONT", "1,1,0,0\r\n");
    WriteFile(Settings() / "WK" / "NODE", "1,0,0,1,1,1\r\n2,6,0,1,1,1\r\n");
    // The stored kind is 2 while the preview must open with 1, so the command may not take over
    // the choice of an earlier print.
    core::SaveSettingIni("KOR", "PrnText", "PrintFlag", "2");
    AddForm("InpELEM", true, "1,1,2,1,0,0\r\n");
    Window().mnuFileItem_Click(PrintItem);
    EXPECT_EQ(print.shown, std::vector<std::string>{"frmPrnText:1"});
    // Read before the listing is removed and built again from the same work files. The second
    // build is the reference, and the form's record must be in both.
    const std::string printed = ReadBytes(Settings() / "WK" / "TmpFile.inp");
    EXPECT_TRUE(fs::exists(Settings() / "WK" / "ELEM")) << "the form committed its data first";
    fs::remove(Settings() / "WK" / "TmpFile.inp");
    core::BuildInputDataList();
    EXPECT_EQ(printed, ReadBytes(Settings() / "WK" / "TmpFile.inp"));
    // Two empty listings would also be equal.
    EXPECT_FALSE(printed.empty());
}

TEST_F(FileCommandTest, PrintInputWithARefusingFormFocusesItAndShowsNoPreview)
{
    WriteFile(Settings() / "WK" / "CONT", "1,1,0,0\r\n");
    AddForm("InpNODE", true);
    FakeInputForm* refusing = AddForm("InpELEM", false);
    AddForm("InpCONT", true);
    // Another window than the refusing one is made active first, so the focus check can pass only
    // if the command moves the focus.
    Window().mdiArea->setActiveSubWindow(Window().mdiArea->subWindowList().front());
    Window().mnuFileItem_Click(PrintItem);
    EXPECT_TRUE(print.shown.empty());
    EXPECT_FALSE(fs::exists(Settings() / "WK" / "TmpFile.inp"));
    ASSERT_NE(Window().mdiArea->currentSubWindow(), nullptr);
    EXPECT_EQ(Window().mdiArea->currentSubWindow()->widget(), refusing);
    // Forms are closed in the order they were opened, up to the first refusal: InpNODE is gone,
    // InpELEM refused and InpCONT was not reached.
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"InpELEM", "InpCONT"}));
}

}  // namespace file_commands_test
