// The column dialog's section table reference, with a scripted picker and
// with the real picker on table files written in the settings folder.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

#include "core/selected_section.h"
#include "design/steel/section_pick.h"
#include "platform/textfile.h"
#include "core/settings.h"
#include "ui/design/steel/DesColCondS.h"
#include "ui/design/steel/frmKozaiSentaku.h"
#include "platform/qt/flex_grid.h"
#include "steel_forms_fixture.h"

using namespace korvel;
using namespace korvel::test;
using korvel::platform::FlexGrid;

namespace {

// Drives the column dialog's section button and checks the round trip through one shared string,
// core::SelectedSectionText. A press composes a request there from the section type and the size
// boxes, the picker replaces it with its answer, and the dialog splits that answer back into the
// boxes. Some tests put a lambda in the static OpenSectionPicker hook to play the picker, others
// leave the hook null and operate the real modal picker from a timer. SetUp must run the fixture's
// SetUp first, because that redirects the settings folder the saved row is written to.
class SectionReferenceTest : public SteelFormTest {
public:
    void SetUp() override {
        SteelFormTest::SetUp();
        // Entries 6 to 10 come up in the first set of size boxes and 11 to 15 in the second. The
        // first set mixes a trailing zero, an empty text and a non-number so that the tests can
        // tell raw box text from the normalised request.
        std::vector<std::string> row(40, "");
        row[0] = "12";
        row[2] = "柱";
        row[3] = "2.4";
        row[5] = "H";
        for (int k = 0; k < 5; ++k) row[6 + k] = std::array{"300", "150", "6.50", "", "abc"}[k];
        for (int k = 0; k < 5; ++k) row[11 + k] = std::array{"b1", "b2", "b3", "b4", "b5"}[k];
        core::SaveSettingIni("KORVELVer2", "DES_S", "ID", "1");
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUFNUM", "40");
        for (std::size_t k = 0; k < row.size(); ++k)
            core::SaveSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), row[k]);
        TestSteel.SteelCond.SizeFor(1, 1);
        // Two records, so that index 1, the one sized next, exists.
        TestSteel.SteelMembers.assign(2, steel::SteelMemberRec{});
        TestSteel.SteelMembers[1].SizeFor(1);
        core::SelectedSectionText.clear();
    }
    void TearDown() override {
        // The hook is static and outlives the dialog, while the lambdas put in it capture locals
        // of a test by reference. Left set, it would call into a dead frame and keep the next test
        // from reaching the real picker.
        DesColCondS::OpenSectionPicker = nullptr;
        core::SelectedSectionText.clear();
        SteelFormTest::TearDown();
    }
    std::array<std::string, 5> Boxes(const DesColCondS& d, int i = 0) const {
        std::array<std::string, 5> b;
        for (int k = 0; k < 5; ++k) b[static_cast<std::size_t>(k)] = d.Param(k, i)->text().toStdString();
        return b;
    }
};

TEST_F(SectionReferenceTest, ScriptedPickerTableOfTypes) {
    // The answer is what the scripted picker leaves in the shared string, sent is the request it
    // found there, and left is what remains after the dialog has taken its sizes.
    struct Case {
        int position;
        const char* answer;
        const char* sent;
        std::array<std::string, 5> boxes;
        const char* left;
    };
    // In a request "6.50" becomes 6.5 and an empty box 0, so H sends 300x150x6.5x0. PIPE uses only
    // the third and fourth boxes and leaves the others alone. BOX sends three sizes and writes the
    // third of its answer twice, 200x150x6 giving 200, 150, 6, 6 and an empty fifth box. MIZO's
    // sixth number has no box, so "5x" stays behind in the string. An empty answer keeps the raw
    // "6.50" and "abc".
    const std::vector<Case> cases = {
        {0, "H-300x150x6.5x9x13", "H-300x150x6.5x0", {"300", "150", "6.5", "9", "13"}, ""},
        {3, "H-200x100x5.5x8", "H-300x150x6.5x0", {"200", "100", "5.5", "8", ""}, ""},
        {1, "PIPE-216.3x5.8", "PIPE-6.5x0", {"300", "150", "216.3", "5.8", "abc"}, ""},
        {2, "BOX-200x150x6", "BOX-300x150x6.5", {"200", "150", "6", "6", ""}, ""},
        {4, "BOX-200x150x6", "BOX-300x150x6.5", {"200", "150", "6", "6", ""}, ""},
        {6, "MIZO-150x75x6.5x10x10x5", "MIZO-300x150x6.5x0", {"150", "75", "6.5", "10", "10"}, "5x"},
        {8, "YAMA-65x65x6x6x8.5", "YAMA-300x150x6.5x0", {"65", "65", "6", "6", "8.5"}, ""},
        {0, "", "H-300x150x6.5x0", {"300", "150", "6.50", "", "abc"}, ""},   // cancel
    };
    for (const Case& c : cases) {
        auto d = std::make_unique<DesColCondS>(opener, TestSteel);
        d->cmbNN->setCurrentIndex(c.position);
        for (int k = 0; k < 5; ++k)
            d->Param(k, 0)->setText(QString::fromStdString(std::array{"300", "150", "6.50", "", "abc"}[k]));
        std::string sent;
        DesColCondS::OpenSectionPicker = [&](QWidget*) {
            // Copied before the answer overwrites it, since request and answer share the string.
            sent = core::SelectedSectionText;
            core::SelectedSectionText = c.answer;
        };
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        EXPECT_EQ(sent, c.sent) << c.answer;
        EXPECT_EQ(Boxes(*d), c.boxes) << c.answer;
        EXPECT_EQ(core::SelectedSectionText, c.left) << c.answer;
        // The second set still holds the SetUp texts, so a pick for set 0 has not spilled over.
        EXPECT_EQ(Boxes(*d, 1), (std::array<std::string, 5>{"b1", "b2", "b3", "b4", "b5"})) << c.answer;
        EXPECT_EQ(d->cmbNN->currentIndex(), c.position);
        EXPECT_TRUE(port.messages.empty());
    }
}

TEST_F(SectionReferenceTest, NoSectionTypeOnlyWarns) {
    auto d = std::make_unique<DesColCondS>(opener, TestSteel);
    d->cmbNN->setCurrentIndex(-1);
    // A marker text: it would be lost if the dialog composed a request before checking the type.
    core::SelectedSectionText = "keep";
    bool opened = false;
    DesColCondS::OpenSectionPicker = [&](QWidget*) { opened = true; };
    port.Queue(ui::Answer::Ok);
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    EXPECT_FALSE(opened);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(port.messages[0].text, "鋼材断面を選択してください");
    EXPECT_EQ(port.messages[0].title, d->windowTitle().toStdString());
    EXPECT_EQ(core::SelectedSectionText, "keep");
    EXPECT_EQ(Boxes(*d)[4], "abc");
}

// Puts three heading lines ahead of the rows; the picker lists none of them, so the first row
// given here becomes grid row 1.
void WriteTable(const fs::path& folder, const char* file, const std::string& rows) {
    fs::create_directories(folder / "鋼材TABLE");
    PutBytes(folder / "鋼材TABLE" / file, "table\r\nnames\r\nunits\r\n" + rows);
}

TEST_F(SectionReferenceTest, RealPickerPreselectsListsAndReturns) {
    // The second row spells its sizes "300.0" and "6.50" yet must match a request with 300 and
    // 6.5. The all-zero row ends the list, so the 400x200 row after it never reaches the grid.
    WriteTable(m_dir, "H.CSV",
               "200,100,5.5,8,8,26.67,1810,134,8.22,2.23,181,26.7\r\n"
               "300.0,150,6.50,9,13,46.78,7210,508,12.4,3.29,481,67.7\r\n"
               "0,0,0,0,0,0,0,0,0,0,0,0\r\n400,200,8,13,16,84.12,23700,1740,16.8,4.54,1190,174\r\n");
    auto d = std::make_unique<DesColCondS>(opener, TestSteel);
    d->cmbNN->setCurrentIndex(0);
    for (int k = 0; k < 5; ++k) d->Param(k, 0)->setText(QString::fromStdString(std::array{"300", "150", "6.5", "9", ""}[k]));

    // the picker opens on the dialog's request, shows the table and its preselection; OK takes it
    std::string label;
    std::vector<std::string> cells;
    int current = -1;
    // Queued before the press because Command1_Click does not return until the modal picker
    // closes; the timer fires inside the picker's own event loop.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmKozaiSentaku*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        label = picker->Label1->text().toStdString();
        current = picker->Grid1->Row();
        for (int r = 0; r < picker->Grid1->Rows(); ++r)
            for (int c = 0; c < 5; ++c) cells.push_back(picker->Grid1->TextMatrix(r, c).toStdString());
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    });
    d->Command1_Click();
    EXPECT_EQ(label, "Ｈ形鋼");
    // Row 0 is the heading, so 2 is the 300x150 row.
    EXPECT_EQ(current, 2);
    const std::vector<std::string> expected = {
        "番号", "鋼材断面サイズ", "断面積(cm2)", "Ｉｘ(cm4)", "Ｉｙ(cm4)",
        "1", "  H-200x100x5.5x8.0", "26.7", "1810.0", "134.0",
        "2", "  H-300x150x6.5x9.0", "46.8", "7210.0", "508.0"};
    EXPECT_EQ(cells, expected);
    // The fifth box was empty and gets 13 from the table row.
    EXPECT_EQ(Boxes(*d), (std::array<std::string, 5>{"300", "150", "6.5", "9", "13"}));

    // a second press preselects the same row; a click on another row's cell and OK return that row
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmKozaiSentaku*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        current = picker->Grid1->Row();
        // Column 3 is clicked on purpose: the selection must still span columns 0 to 4 of the row.
        const QRect cell = picker->Grid1->visualRect(picker->Grid1->gridModel()->index(1, 3));
        QTest::mouseClick(picker->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(picker->Grid1->Row(), 1);
        EXPECT_EQ(picker->Grid1->Col(), 0);
        EXPECT_EQ(picker->Grid1->ColSel(), 4);
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    });
    d->Command1_Click();
    EXPECT_EQ(current, 2);
    EXPECT_EQ(Boxes(*d), (std::array<std::string, 5>{"200", "100", "5.5", "8", "8"}));
}

TEST_F(SectionReferenceTest, RealPickerCancelAndCloseBoxChangeNothing) {
    WriteTable(m_dir, "BOX.CSV", "150,200,6,40.83,2300,1540,7.51,6.15,230,205\r\n");
    // Pass 0 presses the cancel button, pass 1 closes the window; both must leave an empty answer
    // and the raw box texts.
    for (int how = 0; how < 2; ++how) {
        auto d = std::make_unique<DesColCondS>(opener, TestSteel);
        d->cmbNN->setCurrentIndex(2);
        for (int k = 0; k < 5; ++k) d->Param(k, 0)->setText(QString::fromStdString(std::array{"200", "150", "6", "", "abc"}[k]));
        int current = -1;
        std::string shown;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<frmKozaiSentaku*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            current = picker->Grid1->Row();
            shown = picker->Grid1->TextMatrix(1, 1).toStdString();
            if (how == 0) QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
            else picker->close();
        });
        d->Command1_Click();
        EXPECT_EQ(current, 1) << how;
        EXPECT_EQ(shown, "  BOX-150x200x6.0");
        EXPECT_EQ(core::SelectedSectionText, "") << how;
        EXPECT_EQ(Boxes(*d), (std::array<std::string, 5>{"200", "150", "6", "", "abc"})) << how;
    }
}

TEST_F(SectionReferenceTest, EveryShippedRowIsPreselectedAfterItsPick) {
    struct Type {
        int position;
        const char* file;
        const char* word;
    };
    const fs::path shipped = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "鋼材TABLE";
    auto d = std::make_unique<DesColCondS>(opener, TestSteel);
    for (const Type& t : {Type{0, "H.CSV", "H-"}, Type{1, "PIPE.CSV", "PIPE-"}, Type{2, "BOX.CSV", "BOX-"},
                          Type{3, "H.CSV", "H-"}, Type{4, "BOX.CSV", "BOX-"}, Type{5, "MIZO.CSV", "MIZO-"},
                          Type{6, "MIZO.CSV", "MIZO-"}, Type{7, "YAMA.CSV", "YAMA-"}, Type{8, "YAMA.CSV", "YAMA-"}}) {
        const std::vector<std::string> lines = textfile::ReadLines(shipped / t.file);
        // With the bare type word and no sizes this yields the full list to walk through.
        const steel::SectionPickList all = steel::SectionPickRows(t.word, lines);
        // Keeps the loop below from passing on an empty or unread table.
        ASSERT_GT(all.Rows.size(), 5u) << t.file;
        d->cmbNN->setCurrentIndex(t.position);
        for (std::size_t r = 0; r < all.Rows.size(); ++r) {
            // the pick writes the boxes; the next press sends them and the picker finds the row again
            DesColCondS::OpenSectionPicker = [&](QWidget*) { core::SelectedSectionText = all.Rows[r].Returned; };
            d->Command1_Click();
            // Stays -1 if the second press never opens the picker, which then fails the check
            // below.
            int preselected = -1;
            DesColCondS::OpenSectionPicker = [&](QWidget*) {
                preselected = steel::SectionPickRows(core::SelectedSectionText, lines).InitialRow;
                // An empty answer acts as a cancel, so this press only reads the request.
                core::SelectedSectionText.clear();
            };
            d->Command1_Click();
            // InitialRow counts from 1, r from 0. Rows with equal sizes cannot be told apart by a
            // request, so for r = 3 row 4 or a later one is accepted, provided its Match text is
            // the same.
            ASSERT_GE(preselected, static_cast<int>(r) + 1) << t.file << " row " << r + 1;
            EXPECT_EQ(all.Rows[static_cast<std::size_t>(preselected - 1)].Match, all.Rows[r].Match)
                << t.file << " row " << r + 1;
        }
    }
    EXPECT_TRUE(port.messages.empty());
}

}  // namespace
