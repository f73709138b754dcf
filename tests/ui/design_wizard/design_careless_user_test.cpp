// A careless user on the Design menu's wizards: every box and cell of every
// dialog and list gets a text no engineer would type, the buttons are pressed
// in odd orders, and the program must stay up, refuse what it cannot use,
// write no non-finite number and show no ratio it did not compute.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>

#include "platform/qt/flex_grid.h"
#include "ui/design_wizard/design_wizard_fixture.h"
#include "support/file_bytes.h"

namespace {

using namespace korvel;
using namespace korvel::test::design_e2e;
using korvel::platform::FlexGrid;

// Texts a careless user types or pastes.
const std::vector<std::string> BadTexts = {
    "", "-", ".", "1e999", "-1e999", "nan", "inf", "１２", std::string(300, '9'), "1\t2", "3\n4", "-0", "1e308",
};

// Goes by the caption in row 0, since the ratio column need not stand at the same place in each
// list. A grid without rows has no such column.
bool IsRatioColumn(FlexGrid& grid, int col)
{
    return grid.Rows() > 0 && grid.TextMatrix(0, col).contains(QStringLiteral("判定"));
}

// Every editable box, combo box text and grid cell of the window (the ratio
// columns aside: no user types a ratio).
void FillEverything(QWidget* window, const QString& text)
{
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
        // The edit box inside an editable combo box belongs to the combo, which the next loop
        // fills.
        if (qobject_cast<QComboBox*>(box->parentWidget()) != nullptr) continue;
        box->setText(text);
    }
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (combo->isVisible() && combo->isEnabled() && combo->isEditable()) combo->setEditText(text);
    }
    for (FlexGrid* grid : window->findChildren<FlexGrid*>()) {
        if (!grid->isVisible()) continue;
        // Starts behind the fixed rows and columns, so captions stay readable and IsRatioColumn
        // still finds its heading. The text is set without key events; Keys and Paste below take
        // the user's own routes.
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
                if (!IsRatioColumn(*grid, c)) grid->setTextMatrix(r, c, text);
    }
}

using korvel::testsupport::ReadBytes;

// A non-finite number as the C++ and Qt writers spell it.
bool HoldsNonFinite(const std::string& bytes)
{
    // The word must stand between non-letters: "-inf," is found, "information" is not. "infinity"
    // needs its own alternative because the letter after "inf" would rule out the shorter one.
    // Case is ignored, and the pattern is built once.
    static const std::regex word(R"((^|[^A-Za-z])(nan|inf|infinity|1\.#INF|1\.#QNAN)([^A-Za-z]|$))", std::regex::icase);
    return std::regex_search(bytes, word);
}

// One move of the user: `before` runs first, if given, and then the button with this caption is
// pressed.
struct Step {
    std::string button;
    std::function<void(QWidget*)> before = {};
};

// A test round calls Begin, then Wander with the steps for each window, then the two checks.
// Wander logs its presses in `pressed`, which the watchdog prints when a wizard hangs.
class CarelessDesignUser : public DesignWizardEndToEnd {
protected:
    // The user acts on whichever design window is up: its next step, or its
    // way out once the steps run out. Ends when the command returns.
    void Wander(const std::function<void()>& command, std::map<std::string, std::deque<Step>> steps)
    {
        // The order is a priority: the first visible name is served. The member dialogs stand
        // before the lists they open from, so a dialog is dealt with before the list behind it.
        static const char* const Windows[] = {"DesColCondS", "DesGIRCondS", "frmKozaiSentaku", "DesColCondRC",
                                              "DesInpWood", "frmShubetuChange", "DesCndnS", "DesLdCS",
                                              "DesLdCRC", "DesCndnRC", "DesCndnWood", "DesListS",
                                              "DesListRC", "DesListWood"};
        // Captions of the buttons that leave a dialog; a window not named here is left by "終了".
        static const std::map<std::string, std::string> WayOut = {
            {"DesColCondS", "ｷｬﾝｾﾙ"}, {"DesGIRCondS", "ｷｬﾝｾﾙ"}, {"frmKozaiSentaku", "ｷｬﾝｾﾙ"},
            {"DesColCondRC", "ｷｬﾝｾﾙ"}, {"DesInpWood", "ｷｬﾝｾﾙ"}, {"frmShubetuChange", "キャンセル"}};
        // The command does not return until the wizard is over, so the user has to act from a
        // timer that fires inside the event loops the command runs.
        QTimer timer;
        timer.setInterval(5);
        // True from the moment a press is queued until it starts, so that the 5 ms timer does not
        // queue a second one for the same window.
        bool pending = false;
        int presses = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (pending) return;
            // The print preview (the real one) is looked at and closed.
            QWidget* preview = QApplication::activeModalWidget();
            // Any other modal window is left to the name table below.
            if (preview != nullptr && !QString(preview->metaObject()->className()).contains("frmPrnText")) preview = nullptr;
            if (preview != nullptr) {
                pressed.push_back("frmPrnText close");
                // Closed from the event loop rather than inside this handler; with the preview as
                // context object, the call is dropped if the preview is gone by then.
                QTimer::singleShot(0, preview, [preview] { preview->close(); });
                return;
            }
            for (const char* name : Windows) {
                QWidget* window = VisibleWindowNamed(name);
                if (window == nullptr) continue;
                // A window without steps gets an empty queue here and is therefore left at its
                // first turn.
                std::deque<Step>& queue = steps[name];
                Step step = queue.empty() ? Step{WayOut.count(name) ? WayOut.at(name) : "終了"} : queue.front();
                QAbstractButton* button = ButtonOf(window, step.button);
                if (button == nullptr) {
                    // A button not there now (disabled before a run): the user moves on.
                    if (!queue.empty()) queue.pop_front();
                    return;
                }
                // The step is used up before the press happens. If `before` hides or disables the
                // button, the step is not repeated and the next one follows.
                if (!queue.empty()) queue.pop_front();
                pressed.push_back(std::string(name) + " " + step.button);
                // From the 61st press on nothing is clicked any more, so a wizard that goes round
                // in circles ends in the watchdog with its log.
                if (++presses > 60) return;
                pending = true;
                // Guarded pointers, because the window or the button may be destroyed between
                // queueing and pressing, or by `before` itself.
                QPointer<QWidget> target = window;
                QPointer<QAbstractButton> press = button;
                QTimer::singleShot(0, button, [target, press, step, &pending] {
                    // Cleared before the work, not after it: `before` or the click may open a
                    // modal dialog and not return until it closes, and the timer must go on
                    // serving that dialog meanwhile.
                    pending = false;
                    if (step.before && target) step.before(target);
                    // Checked again because `before` may have changed the button's state or closed
                    // its window.
                    if (press && press->isVisible() && press->isEnabled()) press->click();
                });
                return;
            }
        });
        timer.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Reports what was open and pressed, then closes the windows so that the blocked command
        // can return and the test run goes on.
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            std::string seen;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) seen += " " + w->objectName().toStdString();
            // Windows inside the MDI area are not top-level widgets, so the loop above misses
            // them; these are listed in brackets.
            for (QWidget* w : QApplication::allWidgets())
                if (w->isVisible() && w->objectName().startsWith("Des")) seen += " [" + w->objectName().toStdString() + "]";
            // This text hides the parameter of the same name; it holds the presses made, not the
            // ones planned.
            std::string steps;
            for (const std::string& p : pressed) steps += p + ", ";
            ADD_FAILURE() << "the wizard did not end; windows:" << seen << "\npressed: " << steps << "\n" << MessageTexts();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != m_window.get()) w->close();
            // The main window was spared above, so its MDI children have to be closed one by one.
            for (QMdiSubWindow* sub : m_window->mdiArea->subWindowList()) sub->close();
        });
        watchdog.start(15000);
        command();
        timer.stop();
        watchdog.stop();
        // Carries out pending deleteLater calls now, as no event loop may run before the next
        // round, which should not meet windows of this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looks at the files directly in the work folder whose names begin with DSN, KOR or PRN. With
    // no such file it passes, so it says nothing about whether a design was written.
    void ExpectNoNonFiniteInDesignFiles(const std::string& what)
    {
        for (const auto& entry : fs::directory_iterator(core::AnalysisWorkFolder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("DSN", 0) != 0 && name.rfind("KOR", 0) != 0 && name.rfind("PRN", 0) != 0) continue;
            EXPECT_FALSE(HoldsNonFinite(ReadBytes(entry.path()))) << what << ": " << name;
        }
    }

    // The user back at the main window, every wizard window gone.
    void ExpectTheProgramIsBack(const std::string& what)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w != m_window.get()) << what << ": " << w->objectName().toStdString();
        // A wizard that ended properly leaves its menu items enabled; one still disabled would
        // lock the user out of the next run.
        for (const char* item : WizardItems) EXPECT_TRUE(m_window->Menus().Enabled(item)) << what << ": " << item;
    }

    // Called at the start of each round, since the texts of one test share a fixture and its log
    // and messages would pile up.
    void Begin()
    {
        pressed.clear();
        m_port.answers.clear();
        m_port.messages.clear();
        // Bad input brings up many message boxes; a stock of 500 Ok answers keeps a round from
        // running out. Clearing first stops leftovers from adding up.
        m_port.Queue(ui::Answer::Ok, 500);
    }

    std::vector<std::string> pressed;
};

// The text is captured by value because the action runs later, when Wander reaches its step.
std::function<void(QWidget*)> Fill(const std::string& text)
{
    return [text](QWidget* w) { FillEverything(w, QString::fromStdString(text)); };
}

// With KORVEL_CARELESS_SHOT set to a folder, the window (and the main window
// behind an MDI list) as the user sees it, for a look after bad input.
std::function<void(QWidget*)> Shot(const std::string& name)
{
    return [name](QWidget* w) {
        const char* folder = std::getenv("KORVEL_CARELESS_SHOT");
        if (folder == nullptr) return;
        // For a list inside the MDI area this is the main window, so the picture shows the
        // surroundings too.
        QWidget* whole = w->window();
        whole->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    };
}

// Typed characters, full-width ones included (QTest's own typing takes ASCII only).
void TypeText(QWidget* target, const QString& text)
{
    // Goes character by character and follows the focus: the first key may open a cell editor, and
    // a tab or line break may leave it. In "1\t2" the 2 thus goes wherever the Tab led. Typing
    // ends when nothing has the focus.
    for (QChar ch : text) {
        if (target == nullptr) return;
        if (ch == QLatin1Char('\t')) {
            QTest::keyClick(target, Qt::Key_Tab);
        } else if (ch == QLatin1Char('\n')) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (ch.unicode() >= 32 && ch.unicode() < 127) {
            QTest::keyClick(target, static_cast<char>(ch.unicode()));
        } else {
            // Carries the character as the event's text with an unknown key code, as there is no
            // ASCII key for it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
        target = QApplication::focusWidget();
    }
}

// Keys at the grid's edges and typing into its cells; `leaveOpen` ends with
// an edit still open (for a button pressed during it).
std::function<void(QWidget*)> Keys(const std::string& typed, bool leaveOpen)
{
    return [typed, leaveOpen](QWidget* w) {
        FlexGrid* g = nullptr;
        for (FlexGrid* candidate : w->findChildren<FlexGrid*>())
            if (candidate->isVisible()) g = candidate;
        // Row 0 holds the captions, so a grid needs at least two rows to have a cell to type in.
        if (g == nullptr || g->Rows() < 2) return;
        const QString text = QString::fromStdString(typed);
        // While a cell is being edited the focus is in its editor, so the key goes there, and to
        // the grid when nothing has the focus.
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : g, k, m);
        };
        g->setFocus();
        // The first cell behind the headings and the last one: with 4 rows and 6 columns, (1,1)
        // and (3,5).
        for (const auto& [row, col] : {std::pair{1, 1}, std::pair{g->Rows() - 1, g->Cols() - 1}}) {
            g->setRow(row);
            g->setCol(col);
            g->setFocus();
            // Pushes the cursor against the edges, where a step outside the grid would show. The
            // edits below start wherever these keys leave it.
            for (Qt::Key k : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End,
                              Qt::Key_Home, Qt::Key_PageUp})
                key(k);
            // Four ways into and out of an edit follow: typed and abandoned with Escape, typed and
            // confirmed with Return, emptied with Delete, and typed straight over the cell without
            // F2, ending with the keypad's Enter.
            key(Qt::Key_F2);
            TypeText(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : g, text);
            key(Qt::Key_Escape);
            key(Qt::Key_F2);
            TypeText(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : g, text);
            key(Qt::Key_Return);
            key(Qt::Key_Delete);
            TypeText(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : g, text);
            key(Qt::Key_Enter, Qt::KeypadModifier);
        }
        // No closing key follows, so the button of the same step is pressed while the text is
        // still in the editor.
        if (leaveOpen) {
            g->setRow(1);
            g->setCol(g->Cols() - 1);
            g->setFocus();
            key(Qt::Key_F2);
            TypeText(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : g, text);
        }
    };
}

// A multi-line block of tabs, larger than the grid, with garbage in it,
// pasted at the first cell and at the last.
std::function<void(QWidget*)> Paste()
{
    return [](QWidget* w) {
        FlexGrid* g = nullptr;
        for (FlexGrid* candidate : w->findChildren<FlexGrid*>())
            if (candidate->isVisible()) g = candidate;
        if (g == nullptr || g->Rows() < 2) return;
        QString block;
        // Three rows and columns too many: a 4 by 6 grid gets 7 lines of 9 pieces, so the paste
        // runs over the edge even from the first cell.
        for (int r = 0; r < g->Rows() + 3; ++r) {
            for (int c = 0; c < g->Cols() + 3; ++c) {
                const char* const pieces[] = {"1e999", "nan", "柱", "-", "0", "ＡＢ", "1.5", "", "inf", "梁"};
                block += QString::fromUtf8(pieces[(r * 7 + c) % 10]);
                block += QLatin1Char('\t');
            }
            block += QStringLiteral("\r\n");
        }
        QApplication::clipboard()->setText(block);
        for (const auto& [row, col] : {std::pair{1, 1}, std::pair{g->Rows() - 1, g->Cols() - 1}}) {
            g->setRow(row);
            g->setCol(col);
            g->setFocus();
            // From the last cell nearly the whole block falls outside the grid.
            QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        }
    };
}

// A click on the row's element number: the member's own dialog.
std::function<void(QWidget*)> OpenRow(int row, int col = 0)
{
    return [row, col](QWidget* w) {
        for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
            // A grid too short for the row is passed over; if none fits, nothing is clicked and
            // the step's button is pressed all the same.
            if (!g->isVisible() || row >= g->Rows()) continue;
            const QModelIndex index = g->gridModel()->index(row, col);
            // The click goes to a point in the viewport, so the cell has to be scrolled into view
            // before its rectangle is taken.
            g->scrollTo(index);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
            return;
        }
    };
}

TEST_F(CarelessDesignUser, SteelWizardTakesBadTextsInEveryBoxAndCell)
{
    // Each text gets a complete run of the wizard, so a failure names the text that caused it and
    // does not spoil the next.
    for (std::size_t i = 0; i < BadTexts.size(); ++i) {
        const std::string& bad = BadTexts[i];
        Begin();
        // The steps are queued per window, not in one sequence. Where bad input is refused the
        // window stays, and its next step restores the defaults or tries again; a dialog that
        // refuses its one OK is left by its cancel button. The last list steps press a button
        // during an open edit.
        Wander([&] { m_window->mnuDesignS_Click(); },
               {{"DesCndnS", {{"次へ", Fill(bad)}, {"既定値にもどす"}, {"次へ"}}},
                {"DesLdCS", {{"次へ", Keys(bad, false)}, {"次へ", Paste()}, {"次へ", Fill(bad)}, {"次へ"}}},
                {"DesColCondS", {{"OK", Fill(bad)}}},
                {"DesGIRCondS", {{"OK", Fill(bad)}}},
                {"DesListS",
                 {{"結果確認"}, {"計算実行", OpenRow(1)}, {"計算実行", OpenRow(3)}, {"計算実行", Fill(bad)}, {"計算実行", Shot("steel_" + std::to_string(i))}, {"既定値に戻す"}, {"計算実行"},
                  {"結果確認"}, {"組み合わせ応力表示"}, {"計算実行", Keys(bad, false)}, {"計算実行", Paste()},
                  {"計算実行", Keys(bad, true)}, {"戻る", Keys(bad, true)}}}});
        ExpectTheProgramIsBack("steel " + bad);
        ExpectNoNonFiniteInDesignFiles("steel " + bad);
    }
}

TEST_F(CarelessDesignUser, RcWizardTakesBadTextsInEveryBoxAndCell)
{
    for (std::size_t i = 0; i < BadTexts.size(); ++i) {
        const std::string& bad = BadTexts[i];
        Begin();
        // The load window comes with "1" as its second try, because it has no step that restores
        // defaults here.
        Wander([&] { m_window->mnuDesignRC_Click(); },
               {{"DesLdCRC", {{"次へ", Fill(bad)}, {"次へ", Fill("1")}}},
                {"DesCndnRC", {{"次へ", Fill(bad)}, {"既定値にもどす"}, {"次へ"}}},
                {"DesColCondRC", {{"OK", Fill(bad)}}},
                {"DesListRC",
                 {{"結果確認"}, {"計算実行", OpenRow(1)}, {"計算実行", Fill(bad)}, {"計算実行", Shot("rc_" + std::to_string(i))}, {"既定値に戻す"}, {"計算実行"},
                  {"結果確認"}, {"計算実行", Keys(bad, false)}, {"計算実行", Paste()}, {"計算実行", Keys(bad, true)},
                  {"戻る", Keys(bad, true)}}}});
        ExpectTheProgramIsBack("rc " + bad);
        ExpectNoNonFiniteInDesignFiles("rc " + bad);
    }
}

TEST_F(CarelessDesignUser, TimberWizardTakesBadTextsInEveryBoxAndCell)
{
    for (std::size_t i = 0; i < BadTexts.size(); ++i) {
        const std::string& bad = BadTexts[i];
        Begin();
        // The grid keys and the paste go to the conditions window here, while the list is filled
        // directly. "種別の一括修正" brings up the bulk kind dialog, whose ＯＫ caption is full-width and
        // must be spelled so.
        Wander([&] { m_window->mnuDesignWood_Click(); },
               {{"DesCndnWood", {{"次へ", Keys(bad, false)}, {"次へ", Paste()}, {"次へ", Fill(bad)}, {"次へ"}}},
                {"DesInpWood", {{"OK", Fill(bad)}}},
                {"frmShubetuChange", {{"ＯＫ", Fill(bad)}}},
                {"DesListWood",
                 {{"結果確認"}, {"計算実行", OpenRow(1)}, {"種別の一括修正"},
                  {"計算実行", Fill(bad)}, {"計算実行", Shot("timber_" + std::to_string(i))}, {"既定値に戻す"}, {"計算実行"},
                  {"結果確認"}, {"戻る"}}}});
        ExpectTheProgramIsBack("timber " + bad);
        ExpectNoNonFiniteInDesignFiles("timber " + bad);
    }
}

}  // namespace


namespace {

// A girder's kind typed over with a text the list cannot show is refused:
// shown back as "柱" after the run, the next run would check it as a column.
TEST_F(CarelessDesignUser, AKindTheListCannotShowIsRefusedAndTheGirderStaysAGirder)
{
    struct Case {
        const char* list;
        std::function<void()> command;
        std::map<std::string, std::deque<Step>> way;
        std::string message;
    };
    // Writes the kind of element 3, in row 3 and column 3, just before the run button is pressed.
    // The captured pointer stays valid because the texts are string literals.
    const auto setKind = [](const char* text) {
        return [text](QWidget* w) {
            for (FlexGrid* g : w->findChildren<FlexGrid*>())
                if (g->isVisible() && g->Rows() > 3) g->setTextMatrix(3, 3, QString::fromUtf8(text));
        };
    };
    std::vector<std::string> kindsAfter;
    // Attached to "終了", so it reads the cell after the run and before the list closes.
    const auto readKind = [&kindsAfter](QWidget* w) {
        for (FlexGrid* g : w->findChildren<FlexGrid*>())
            if (g->isVisible() && g->Rows() > 3) kindsAfter.push_back(g->TextMatrix(3, 3).toStdString());
    };
    for (const char* bad : {"nan", "", "はり", "2"}) {
        // Built anew for each text, since the steel message quotes the typed kind; the concrete
        // one names the element instead.
        const std::vector<Case> cases = {
            {"DesListS",
             [&] { m_window->mnuDesignS_Click(); },
             {{"DesCndnS", {{"次へ"}}}, {"DesLdCS", {{"次へ"}}}, {"DesListS", {{"計算実行", setKind(bad)}, {"終了", readKind}}}},
             std::string("部材種別が正しくありません: ") + bad},
            {"DesListRC",
             [&] { m_window->mnuDesignRC_Click(); },
             {{"DesLdCRC", {{"次へ"}}}, {"DesCndnRC", {{"次へ"}}}, {"DesListRC", {{"計算実行", setKind(bad)}, {"終了", readKind}}}},
             "要素番号3の「種別」が範囲外です"},
        };
        for (const Case& c : cases) {
            Begin();
            kindsAfter.clear();
            Wander(c.command, c.way);
            bool refused = false;
            // The whole message must match, so a refusal for another reason does not count.
            for (const ui::Message& m : m_port.messages) refused = refused || m.text == c.message;
            EXPECT_TRUE(refused) << c.list << " [" << bad << "]\n" << MessageTexts();
            // One entry equal to the typed text shows both that the list was read once and that
            // the run did not replace the cell.
            EXPECT_EQ(kindsAfter, std::vector<std::string>{bad}) << c.list << ": the typed kind stays to be mended";
            ExpectTheProgramIsBack(c.list);
        }
    }
}

}  // namespace

namespace {

// A block pasted over the ratio column leaves the ratios the run computed:
// a pasted "0.5" must never look like a design ratio.
TEST_F(CarelessDesignUser, APasteOverTheRatioColumnNeverShowsAPastedRatio)
{
    struct Case {
        const char* list;
        std::function<void()> command;
        std::map<std::string, std::deque<Step>> way;
        std::string none;  // the column's text for no ratio
    };
    std::vector<std::string> ratiosBefore;
    std::vector<std::string> ratiosAfter;
    // Reads column 2 of each row below the captions, the column the paste is aimed at.
    const auto ratios = [](QWidget* w, std::vector<std::string>& out) {
        out.clear();
        for (FlexGrid* g : w->findChildren<FlexGrid*>())
            if (g->isVisible())
                for (int r = 1; r < g->Rows(); ++r) out.push_back(g->TextMatrix(r, 2).toStdString());
    };
    const auto pasteOverRatios = [&](QWidget* w) {
        // Taken before the paste, so it holds what the first run computed; the run after the paste
        // is measured against it.
        ratios(w, ratiosBefore);
        for (FlexGrid* g : w->findChildren<FlexGrid*>()) {
            if (!g->isVisible()) continue;
            // Pasted at column 1, so the second field of each line, 0.5 and 0.25, falls on the
            // ratio column and the third on the kind column beside it.
            QApplication::clipboard()->setText(QStringLiteral("実行\t0.5\t1e999\r\n実行\t0.25\t梁\r\n"));
            g->setRow(1);
            g->setCol(1);
            g->setFocus();
            QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
            // Lets events queued by the paste finish before the run button is pressed.
            QApplication::processEvents();
        }
    };
    const std::vector<Case> cases = {
        {"DesListS",
         [&] { m_window->mnuDesignS_Click(); },
         {{"DesCndnS", {{"次へ"}}}, {"DesLdCS", {{"次へ"}}},
          {"DesListS", {{"計算実行"}, {"計算実行", pasteOverRatios}, {"終了", [&](QWidget* w) { ratios(w, ratiosAfter); }}}}},
         ""},
        {"DesListRC",
         [&] { m_window->mnuDesignRC_Click(); },
         {{"DesLdCRC", {{"次へ"}}}, {"DesCndnRC", {{"次へ"}}},
          {"DesListRC", {{"計算実行"}, {"計算実行", pasteOverRatios}, {"終了", [&](QWidget* w) { ratios(w, ratiosAfter); }}}}},
         "------"},
    };
    for (const Case& c : cases) {
        Begin();
        ratiosBefore.clear();
        ratiosAfter.clear();
        Wander(c.command, c.way);
        // Stops here when no ratio was read: the loop below would pass without checking anything,
        // and ratiosAfter[0] would not exist.
        ASSERT_FALSE(ratiosBefore.empty()) << c.list;
        ASSERT_EQ(ratiosAfter.size(), ratiosBefore.size()) << c.list;
        // Either text is right: the paste also changes the kinds, so the second run may keep a
        // row's earlier ratio or show the list's text for none, which is empty for steel and
        // "------" for concrete.
        for (std::size_t r = 0; r < ratiosAfter.size(); ++r)
            EXPECT_TRUE(ratiosAfter[r] == ratiosBefore[r] || ratiosAfter[r] == c.none)
                << c.list << " row " << r + 1 << ": " << ratiosAfter[r] << "\n" << MessageTexts();
        EXPECT_NE(ratiosAfter[0], "0.5") << c.list;
        ExpectTheProgramIsBack(c.list);
    }
}

}  // namespace
