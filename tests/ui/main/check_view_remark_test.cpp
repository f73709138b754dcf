// The data check, the input model window, the load-case drawing windows, the
// View items and the explanation-window toggle of the main window.
#include <QAction>

#include "command_fakes.h"
#include "drawing/drawing_state.h"
#include "platform/textfile.h"
#include "ui/input/input_model_view.h"
#include "ui/main/main_windows.h"

// The test files of a program are compiled together: this file's names stay in its own namespace.
namespace check_view_remark_test {

using namespace korvel;
using namespace korvel::test;

namespace {

const fs::path ShippedFrame =
    fs::path(KORVEL_SOURCE_DIR) / "programdata" / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp";

// Every file under a folder, with its bytes.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    // A missing folder gives an empty list; the recursive iterator would throw on it.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back({entry.path().string(), ReadBytes(entry.path())});
    }
    // Directory iteration has no fixed order, so two snapshots of the same files compare equal
    // only once sorted.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Opens a copy of the shipped frame as P.kor/F.inp. Tests that need an error then overwrite a
// single file in the WK folder, so the rest of the model stays as shipped.
class CheckTest : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The real section tables, so that the check's loading of them says nothing.
        for (const char* folder : {"鋼材TABLE", "木材TABLE"}) {
            for (const auto& entry : fs::directory_iterator(fs::path(KORVEL_SOURCE_DIR) / "programdata" / folder)) {
                fs::copy_file(entry.path(), Settings() / folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        core::DataRoot = (m_root / "data").string() + "/";
        fs::create_directories(DataRootPath() / "P.kor");
        fs::copy_file(ShippedFrame, DataRootPath() / "P.kor" / "F.inp");
        ASSERT_TRUE(core::ReadModelFile("P.kor/", "F.inp"));
    }
};

// Without a project folder or file name the check still has to run. Comparing the whole data root
// before and after shows that it writes nothing there.
TEST_F(CheckTest, AnUnnamedModelWithoutErrorsIsCheckedInTheWorkFolderOnly)
{
    core::ProjectFolder.clear();
    core::ModelFile.clear();
    core::InputSaved = -1;
    const auto before = Snapshot(DataRootPath());
    m_port.Queue(ui::Answer::Ok);
    Window().mnuTestNodeCheck_Click();
    EXPECT_EQ(Snapshot(DataRootPath()), before);
    ASSERT_EQ(m_port.messages.size(), 1u);
    EXPECT_EQ(m_port.messages[0].text, "エラーはありませんでした。");
    EXPECT_EQ(m_port.messages[0].title, "エラーチェック");
    // A clean check is good news, not a warning.
    EXPECT_EQ(m_port.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(m_port.messages[0].buttons, ui::Buttons::Ok);
    // The error file is written even when there is nothing to report, so an empty file, not a
    // missing one, is the sign of a model without errors.
    EXPECT_TRUE(fs::exists(Settings() / "WK" / "InputErr.txt"));
    EXPECT_EQ(fs::file_size(Settings() / "WK" / "InputErr.txt"), 0u);
    EXPECT_TRUE(viewer.flags.empty());
    EXPECT_EQ(core::InputSaved, -1) << "the data check leaves the flag alone";
}

TEST_F(CheckTest, ErrorsAreListedInTheViewerWithPrintKindMinusOne)
{
    // Replaces all the elements of the frame with one line that the check must object to. No
    // answer is queued, since errors go to the viewer and not to a message box.
    WriteFile(Settings() / "WK" / "ELEM", "1,1,99,0,0,1\r\n");
    Window().mnuTestNodeCheck_Click();
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"-1"});
    EXPECT_GT(fs::file_size(Settings() / "WK" / "InputErr.txt"), 0u);
}

TEST_F(CheckTest, ASectionWhoseDimensionsMakeNoShapeIsListedWithItsNumberValuesAndUnit)
{
    // Section 7 has H=-400, B=200 and t=9, and the negative height makes the shape impossible. The
    // expected text repeats these values as they were typed.
    WriteFile(Settings() / "WK" / "SECT", "7,3,-400,200,9,12,1,2100,810\r\n");
    Window().mnuTestNodeCheck_Click();
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"-1"});
    const std::string errors = ReadBytes(Settings() / "WK" / "InputErr.txt");
    const std::string expected = textfile::Utf8ToCp932("断面番号＝7　　角形鋼管断面の寸法が成り立ちません（H=-400 B=200 t=9）　　単位＝mm");
    // Looks for the one line only, because replacing the section file may cause other errors to be
    // listed too. The file is in CP932, so the expected text is converted before the search.
    EXPECT_NE(errors.find(expected), std::string::npos);
}

// A section whose E was left empty (the section form shows 0 as an empty
// box): the check lists it with the section and every element that uses it.
TEST_F(CheckTest, ASectionWithoutYoungsModulusIsListedWithItsElements)
{
    // Section 2 ends in two empty fields, so its modulus reads as 0. The other sections are
    // complete and must not be reported.
    WriteFile(Settings() / "WK" / "SECT",
              "1,3,400,400,19,19,1,205000,79000\r\n2,3,350,350,16,16,1,,\r\n3,2,588,300,12,20,1,205000,79000\r\n"
              "4,2,488,300,11,18,1,205000,79000\r\n");
    Window().mnuTestNodeCheck_Click();
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_EQ(viewer.flags, std::vector<std::string>{"-1"});
    const std::string errors = ReadBytes(Settings() / "WK" / "InputErr.txt");
    std::string expected;
    for (const char* element : {"7", "8", "9"}) {
        expected += "要素データ　　　　　： 断面のヤング係数が０以下です　　　要素番号＝" + std::string(element) +
                    "　　断面番号＝2\r\n";
    }
    // Compares the whole file, so exactly elements 7, 8 and 9 may be listed, in that order and
    // with nothing else.
    EXPECT_EQ(errors, textfile::Utf8ToCp932(expected));
}

// The printed listing and the check share WK/TmpFile.inp. After a check that file holds the model
// as WriteModelFile writes it, no longer the listing.
TEST_F(CheckTest, TheCheckReplacesThePrintedListingWithTheScratchModel)
{
    Window().mnuFileItem_Click(14);
    ASSERT_EQ(print.shown, std::vector<std::string>{"frmPrnText:1"});
    const std::string listing = ReadBytes(Settings() / "WK" / "TmpFile.inp");
    m_port.Queue(ui::Answer::Ok);
    Window().mnuTestNodeCheck_Click();
    const std::string scratch = ReadBytes(Settings() / "WK" / "TmpFile.inp");
    EXPECT_NE(scratch, listing);
    std::string reference = (m_root / "reference.inp").string();
    core::WriteModelFile(false, reference);
    EXPECT_EQ(scratch, ReadBytes(reference));
}

TEST_F(CheckTest, ARefusingFormEndsTheCheckBeforeAnythingIsWritten)
{
    // The form refuses to close, and the check must stop there. The missing TmpFile.inp shows that
    // it did not get as far as writing the model.
    AddForm("InpNODE", false);
    Window().mnuTestNodeCheck_Click();
    EXPECT_FALSE(fs::exists(Settings() / "WK" / "TmpFile.inp"));
    EXPECT_TRUE(m_port.messages.empty());
    EXPECT_TRUE(viewer.flags.empty());
}

// --- Drawing windows ------------------------------------------------------------

using ViewTest = CommandFixture;

// Tries three ways to open the window while it is already open; none may open a second one or draw
// the first again.
TEST_F(ViewTest, TheInputModelWindowOpensOnceAndIsLeftAloneWhileOpen)
{
    core::DrawFlags = 0;
    Window().InputModelShow();
    ASSERT_EQ(drawing.opened.size(), 1u);
    EXPECT_EQ(drawing.opened[0].Caption, "入力データモデル図");
    EXPECT_EQ(drawing.opened[0].DiagramType, 0);
    EXPECT_EQ(drawing.opened[0].LoadCase, 0);
    EXPECT_FALSE(drawing.opened[0].IsStructure);
    ASSERT_EQ(drawing.draws.size(), 1u);
    EXPECT_EQ(drawing.draws[0].flags, -1);

    // The fake now reports an open window whose caption has its mode appended, so the window has
    // to be recognised by more than an exact match of the caption.
    drawing.captions = {"入力データモデル図　〔移動〕"};
    Window().mnuModel_Click();
    Window().InputModelShow();
    ui::TheInputModelView().ShowInputModelWindow();  // the node and element forms' way
    EXPECT_EQ(drawing.opened.size(), 1u);
    EXPECT_EQ(drawing.draws.size(), 1u);
}

TEST_F(ViewTest, LoadCaseWindowsOpenPerCaseAndAnOpenOneIsRedrawn)
{
    // Starts with another opener's name so that the change to "MDIFrmMain" can be seen.
    korvel::drawing::ViewOpener = "frmInputMenu";
    Window().mnuViewModelLoadCaseClick(2);
    EXPECT_EQ(korvel::drawing::ViewOpener, "MDIFrmMain");
    ASSERT_EQ(drawing.opened.size(), 1u);
    EXPECT_EQ(drawing.opened[0].Caption, "架構図 荷重ケース＝２");
    EXPECT_EQ(drawing.opened[0].DiagramType, 1);
    EXPECT_EQ(drawing.opened[0].LoadCase, 2);
    EXPECT_FALSE(drawing.opened[0].IsStructure);
    EXPECT_EQ(drawing.opened[0].Opener, "MDIFrmMain");
    ASSERT_EQ(drawing.draws.size(), 1u);
    EXPECT_EQ(drawing.draws[0].flags, -1);

    // The window has appended its mode to the caption.
    drawing.captions = {"架構図 荷重ケース＝２　〔移動〕"};
    Window().mnuViewModelLoadCaseClick(2);
    EXPECT_EQ(drawing.opened.size(), 1u);
    ASSERT_EQ(drawing.draws.size(), 2u);
    EXPECT_EQ(drawing.draws[1].caption, "架構図 荷重ケース＝２　〔移動〕");
    // A newly opened window is drawn with flags -1, but one that is already open is redrawn with
    // 8.
    EXPECT_EQ(drawing.draws[1].flags, 8);

    // Only the window of case 12 is open now. Its caption begins with the whole caption of case 1,
    // "…＝１", so a plain prefix comparison would take it for case 1 and open nothing.
    drawing.captions = {"架構図 荷重ケース＝１２"};
    drawing.draws.clear();
    Window().mnuViewModelLoadCaseClick(1);
    ASSERT_EQ(drawing.opened.size(), 2u);
    EXPECT_EQ(drawing.opened[1].Caption, "架構図 荷重ケース＝１");
    EXPECT_EQ(drawing.opened[1].Opener, "MDIFrmMain");
    ASSERT_EQ(drawing.draws.size(), 1u);
    EXPECT_EQ(drawing.draws[0].caption, "架構図 荷重ケース＝１");
}

// Every digit is converted, not just the first: 12 becomes １２ and 20 becomes ２０.
TEST_F(ViewTest, LoadCaseCaptionsUseFullWidthDigits)
{
    EXPECT_EQ(ui::LoadCaseCaption(3), "架構図 荷重ケース＝３");
    EXPECT_EQ(ui::LoadCaseCaption(12), "架構図 荷重ケース＝１２");
    EXPECT_EQ(ui::LoadCaseCaption(20), "架構図 荷重ケース＝２０");
}

TEST_F(ViewTest, ViewItemsHandTheirKindToTheDiagramSelectionWhichEmptiesTheTag)
{
    // Diagrams are refused while the results are not current, so the results are vouched for
    // first.
    VouchForResults();
    Window().mnuViewModel_Click();
    Window().mnuViewDiagramDisplacement->trigger();
    Window().mnuViewDiagramNormal->trigger();
    Window().mnuViewDiagramShear->trigger();
    Window().mnuViewDiagramMoment->trigger();
    Window().mnuViewPrnAll->trigger();
    // The model item hands over "1", the four diagram items "2" to "5" in the order triggered, and
    // the print item "-1".
    EXPECT_EQ(drawing.tags, (std::vector<std::string>{"1", "2", "3", "4", "5", "-1"}));
    EXPECT_EQ(Window().Tag, "");
}

// --- Explanation window ------------------------------------------------------------

using RemarkTest = CommandFixture;

// The window is first opened by the New command, not by its own menu item, yet the first click on
// that item must close it. The item has to follow the window's real state.
TEST_F(RemarkTest, TheWindowOpenedByNewClosesOnTheFirstClickAndReopensChecked)
{
    Window().mnuFileItem_Click(1);
    ASSERT_NE(core::LoadedRemarkWindow(), nullptr);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"frmInputMenu", "frmREMARK"}));

    Window().mnuRemark->trigger();
    // The closed window is destroyed by a deferred deletion, which must be delivered here before
    // the checks below can see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::LoadedRemarkWindow(), nullptr);
    EXPECT_EQ(ChildNames(), std::vector<std::string>{"frmInputMenu"});
    // The check mark is kept in the menu tree and in the QAction. trigger() flips a checkable
    // action by itself, so both are compared after each click.
    EXPECT_FALSE(Window().Menus().Checked("mnuRemark"));
    EXPECT_FALSE(Window().mnuRemark->isChecked());

    Window().mnuRemark->trigger();
    ASSERT_NE(core::LoadedRemarkWindow(), nullptr);
    // The window opened by the second click has been refreshed exactly once.
    EXPECT_EQ(remark->refreshes, 1);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"frmInputMenu", "frmREMARK"}));
    EXPECT_TRUE(Window().Menus().Checked("mnuRemark"));
    EXPECT_TRUE(Window().mnuRemark->isChecked());
}

}  // namespace check_view_remark_test
