// The shipped two-bay, three-storey steel frame, opened in the main window and
// analysed through its 静解析 command with the shipped section tables; the
// real input forms open in the work area, typed into as a user types.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <string>

#include "analysis/analysed_model.h"
#include "command_fakes.h"
#include "core/keywords.h"
#include "core/result_arrays.h"
#include "core/result_set.h"
#include "platform/qt/flex_grid.h"
#include "platform/textfile.h"
#include "ui/input/InpGridTemplate.h"
#include "ui/main/menu_tree.h"

namespace korvel::test {

inline const fs::path ShippedData = fs::path(KORVEL_SOURCE_DIR) / "programdata";
inline const fs::path ShippedFrame = ShippedData / "DATA" / "例題－１.kor" / "２スパン３層ラーメン.inp";

// What a result view draws: the results of the model analysed while they
// are current, else the open model's nodes without results.
inline core::ResultDrawingData ShownResults()
{
    return core::LoadCurrentResultDrawingData(analysis::AnalysedModel().value_or(core::CurrentModel));
}

class AnalysedFrame : public CommandFixture {
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        for (const char* folder : {"鋼材TABLE", "木材TABLE"}) {
            for (const auto& entry : fs::directory_iterator(ShippedData / folder)) {
                fs::copy_file(entry.path(), Settings() / folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        core::DataRoot = DataFolder().string() + "/";
        fs::create_directories(DataRootPath() / "P.kor");
        fs::copy_file(ShippedFrame, ModelPath());
        ASSERT_TRUE(core::ReadModelFile("P.kor/", "F.inp"));
        Window().ShowInputMenu();
        Window().mnuAnalysisStatic_Click(1);
        ASSERT_TRUE(ResultsOffered()) << Messages();
        viewer.flags.clear();
        m_port.messages.clear();
    }

    // Where the data root is.
    virtual fs::path DataFolder() const { return m_root / "data"; }
    fs::path ModelPath() const { return DataRootPath() / "P.kor" / "F.inp"; }
    fs::path ListingPath() const { return DataRootPath() / "P.kor" / "F.out"; }
    std::string ModelText() const { return textfile::Cp932ToUtf8(ReadBytes(ModelPath())); }
    bool Enabled(const std::string& key) const { return m_window->Menus().Enabled(key); }
    bool Visible(const std::string& key) const { return m_window->Menus().Visible(key); }

    std::string Messages() const
    {
        std::string all;
        for (const auto& m : m_port.messages) all += "[" + m.title + "] " + m.text + "\n";
        return all;
    }

    static void Settle()
    {
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    // What a user finds of the results: the menus and the results drawn,
    // all or none of them.
    bool ResultsOffered() const
    {
        bool all = true, none = true;
        for (const bool on : {Enabled("mnuAnalysisStatic(2)"), Enabled("mnuAnalysisStatic(3)"),
                              Enabled("mnuAnalysisStatic(4)"), Visible("mnuDesign"), Visible("mnuView"),
                              ShownResults().Displacements.Rows.size() > 1}) {
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none) << "the menus offer part of the results";
        return all;
    }

    // Every command that shows or uses results is refused with the message
    // to analyse again, and nothing is shown.
    void ExpectEveryResultCommandRefused()
    {
        const std::size_t shownBefore = print.shown.size();
        for (int item = 2; item <= 4; ++item) {
            m_port.messages.clear();
            m_port.Queue(ui::Answer::Ok);
            m_window->mnuAnalysisStatic_Click(item);
            ASSERT_EQ(m_port.messages.size(), 1u) << item;
            EXPECT_EQ(m_port.messages[0].text, core::ResultsNotCurrentText) << item;
        }
        for (int kind = 2; kind <= 5; ++kind) {
            m_port.Queue(ui::Answer::Ok);
            m_window->mnuViewDiagram_Click(kind);
        }
        m_port.Queue(ui::Answer::Ok);
        m_window->mnuViewPrnAll_Click();
        EXPECT_TRUE(viewer.flags.empty());
        EXPECT_EQ(print.shown.size(), shownBefore);
        EXPECT_TRUE(drawing.tags.empty());
        m_port.messages.clear();
    }

    // The open form of that name (opened when it is not).
    InpGridTemplate* GridForm(const std::string& name)
    {
        m_window->ShowInputForm(name);
        Settle();
        for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList())
            if (auto* form = qobject_cast<InpGridTemplate*>(sub->widget()); form != nullptr && form->Name() == name)
                return form;
        return nullptr;
    }

    // The row of the grid whose column `col` holds `text` (0 when none).
    static int RowHolding(InpGridTemplate& form, int col, const QString& text)
    {
        const platform::FlexGrid& grid = form.CurrentInputGrid();
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, col) == text) return r;
        return 0;
    }

    enum class Entry { Enter, EditorOpen, EditLine };

    // Types `text` into the cell as a user does: on the grid and Enter, on
    // the grid with the cell editor left open, or into the edit line above
    // the grid.
    static void Type(InpGridTemplate& form, int row, int col, const QString& text, Entry entry = Entry::Enter)
    {
        platform::FlexGrid& grid = form.CurrentInputGrid();
        grid.setFocus();
        grid.setCol(col);
        grid.setRow(row);
        if (entry == Entry::EditLine) {
            form.InputEditBox->setFocus();
            form.InputEditBox->selectAll();
        }
        for (const QChar ch : text) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        if (entry == Entry::Enter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

}  // namespace korvel::test
