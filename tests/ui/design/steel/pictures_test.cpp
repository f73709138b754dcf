// Pictures of the steel condition dialogs for a reviewer: run with
// KORVEL_SHOT_DIR set (under xvfb-run with QT_QPA_PLATFORM=xcb for a real
// display). Skipped otherwise. No picture opens a modal loop: the picker is
// shown as an ordinary window from the dialog's scripted picker hook.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "core/selected_section.h"
#include "core/settings.h"
#include "platform/qt/flex_grid.h"
#include "steel_forms_fixture.h"
#include "ui/design/steel/DesColCondS.h"
#include "ui/design/steel/DesGIRCondS.h"
#include "ui/design/steel/frmKozaiSentaku.h"

using namespace korvel;
using namespace korvel::test;

namespace {

// Fills the stored settings row, opens the steel dialogs and writes grabs of their windows into
// the folder named by KORVEL_SHOT_DIR. The tables, the settings row and TestSteel have to be ready
// before a dialog is built, as it shows what it loaded. Save then shows the window, waits for it
// and stores the picture. The tests have few expectations beyond a window that appears and a file
// that can be written.
class SteelPictures : public SteelFormTest {
public:
    void SetUp() override {
        m_shots = std::getenv("KORVEL_SHOT_DIR");
        // The skip leaves SetUp before the fixture's own part has run, but TearDown is still
        // called. That is why TearDown looks at m_shots before it calls the base.
        if (m_shots == nullptr) GTEST_SKIP() << "KORVEL_SHOT_DIR not set";
        SteelFormTest::SetUp();
        TestSteel.SteelCond.JFace = 1;
    }
    void TearDown() override {
        // The hook is static and holds a lambda that captures by reference, so it must not outlive
        // the test that set it.
        DesColCondS::OpenSectionPicker = nullptr;
        core::SelectedSectionText.clear();
        if (m_shots != nullptr) SteelFormTest::TearDown();
    }
    void WriteRow(const std::vector<std::string>& row) {
        core::SaveSettingIni("KORVELVer2", "DES_S", "ID", "1");
        core::SaveSettingIni("KORVELVer2", "DES_S", "BUFNUM", "40");
        for (std::size_t k = 0; k < row.size(); ++k)
            core::SaveSettingIni("KORVELVer2", "DES_S", "BUF" + std::to_string(k), row[k]);
    }
    void CopyShippedTables() {
        const fs::path shipped = fs::path(KORVEL_SOURCE_DIR) / "programdata" / "鋼材TABLE";
        fs::create_directories(m_dir / "鋼材TABLE");
        // The picker reads its tables below m_dir, so the shipped ones are copied there.
        // Overwriting keeps the copy from failing on a file that already exists.
        for (const char* file : {"H.CSV", "PIPE.CSV", "BOX.CSV", "MIZO.CSV", "YAMA.CSV"})
            fs::copy_file(shipped / file, m_dir / "鋼材TABLE" / file, fs::copy_options::overwrite_existing);
    }
    // Returns void because ASSERT_TRUE can only be used in a function without a result.
    void Save(QWidget& window, const char* name) {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Gives pending paint events time to run, so that the grab does not catch a half-drawn
        // window.
        QTest::qWait(100);
        EXPECT_TRUE(window.grab().save(QString::fromUtf8(m_shots) + "/" + name));
    }
    const char* m_shots = nullptr;
};

// Forty entries, as many as the BUFNUM that WriteRow stores. Entry 5 is the section type and
// entries 6 to 10 are its sizes.
std::vector<std::string> ColumnRow() {
    return {"12",  "実行", "柱",  "2.4", "区別", "H",    "300", "150", "6.5", "9",     "13",  "", "", "", "", "",
            "",    "",     "",    "",    "",     "35",   "両端", "0.5", "0.6", "0.3", "0.4", "3.5", "3.6", "3",
            "不等間隔", "1", "2", "3",  "",      "",     "",     "",    "内部最大", "複曲率"};
}

TEST_F(SteelPictures, PickerOnTheHTableFromAnHColumn) {
    CopyShippedTables();
    WriteRow(ColumnRow());
    TestSteel.SteelCond.SizeFor(3, 1);
    TestSteel.SteelMembers.assign(2, steel::SteelMemberRec{});
    TestSteel.SteelMembers[1].SizeFor(3);
    DesColCondS column(opener, TestSteel);
    Save(column, "DesColCondS.png");
    // Stands in for the modal picker: the click on Command1 runs this, which saves the picture and
    // presses OK, so the answer is ready when the hook returns.
    DesColCondS::OpenSectionPicker = [&](QWidget* parent) {
        frmKozaiSentaku picker(parent);
        Save(picker, "frmKozaiSentaku-H.png");
        QTest::mouseClick(picker.cmdOK, Qt::LeftButton);
    };
    QTest::mouseClick(column.Command1, Qt::LeftButton);
    // The fifth size box holds the radius, which comes last in the answer H-300x150x6.5x9x13.
    EXPECT_EQ(column.Param(4, 0)->text().toStdString(), "13");
}

TEST_F(SteelPictures, MomentGridInEditMode) {
    WriteRow(ColumnRow());
    TestSteel.SteelCond.SizeFor(8, 1);
    TestSteel.SteelMembers.assign(2, steel::SteelMemberRec{});
    steel::SteelMemberRec& m = TestSteel.SteelMembers[1];
    m.SizeFor(8);
    for (int lc = 1; lc <= 8; ++lc) {
        // The values grow with the load case so that the columns differ: case 3 has -31.5 here and
        // -6.75 in row 2 of the moment grid.
        m.AxialCorr[lc] = -10.5 * lc;
        m.Forces.At(lc, 7) = 1.5 * lc;
        m.Forces.At(lc, 9) = -2.25 * lc;
    }
    m.IsN = 1;
    m.IsMy = 1;
    DesColCondS column(opener, TestSteel);
    column.show();
    QApplication::setActiveWindow(&column);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    column.grdMY->setRow(2);
    column.grdMY->setCol(3);
    column.txtMY->setFocus();
    QTest::keyClick(column.txtMY, Qt::Key_F2);
    // F2 drops the selection and End puts the caret last, so the 5 is appended: -6.75 becomes
    // -6.755. Without them it would replace the whole text.
    QTest::keyClick(column.txtMY, Qt::Key_End);
    QTest::keyClicks(column.txtMY, "5");
    Save(column, "DesColCondS-moment-edit.png");
}

// Forty entries again, with three groups of five sizes: 6 to 10, 11 to 15 and 16 to 20.
std::vector<std::string> BeamRow() {
    return {"7",   "実行", "梁",  "2.4",  "区別", "H",    "600", "200", "11",  "17",  "13",  "500", "200", "10",
            "16",  "13",   "600", "200",  "11",   "17",   "13",  "35",  "両端", "1.1", "1.2", "0.3", "0.4", "",
            "",    "3",    "不等間隔", "1.5", "2", "2.5", "",    "",    "",    "",    "内部最大", "複曲率"};
}

TEST_F(SteelPictures, BeamWithThreePositionsPipeAndDirectCLb) {
    std::vector<std::string> row = BeamRow();
    WriteRow(row);
    {
        DesGIRCondS beam(opener, TestSteel);
        Save(beam, "DesGIRCondS-H-three.png");
    }
    row[5] = "PIPE";
    // A pipe has its two sizes in the third and fourth places of the group, entries 8 and 9.
    // Entries 6 and 7 keep the 600 and 200 of the H section.
    row[8] = "216.3";
    row[9] = "8.2";
    row[29] = "0";
    WriteRow(row);
    {
        DesGIRCondS beam(opener, TestSteel);
        Save(beam, "DesGIRCondS-pipe.png");
    }
    // Starts again from the H beam, so that the pipe's changes do not reach the third picture.
    row = BeamRow();
    row[4] = "なし";
    row[5] = "H";
    row[6] = "400";
    row[7] = "200";
    row[8] = "8";
    row[9] = "13";
    row[29] = "9";
    row[36] = "1.75";
    row[37] = "6.5";
    WriteRow(row);
    {
        DesGIRCondS beam(opener, TestSteel);
        Save(beam, "DesGIRCondS-C-Lb.png");
    }
}

}  // namespace
