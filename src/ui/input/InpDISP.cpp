// InpDISP: columns, row check, the group split and join, and the count box.
#include "ui/input/InpDISP.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "core/forms/form_keys.h"
#include "core/keywords.h"
#include "platform/numtext.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/guarded.h"
#include "ui/input/AskingTabBar.h"
#include "ui/input/char_class.h"
#include "ui/input/disp_rules.h"
#include "ui/input/input_form_font.h"

namespace core = korvel::core;
namespace ui = korvel::ui;
using korvel::platform::FlexGrid;

InpDISP::InpDISP(QWidget* parent)
    : InpTabbedGridTemplate("InpDISP", {"同一変形グループデータ", "同一変形節点 全データ", "保存", 7100}, parent,
                            "グループ")
{
    const ui::Twips tw(*this);
    Label1 = new QLabel("最大グループ数", this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->resize(tw.X(600), tw.Y(300));
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this] { korvel::Guarded(this, [&] { Text1_Change(); }); });
    OK->hide();

    Form_Load();
    BuildTabs(std::max<int>(GroupCount, 1));
}

InpDISP::~InpDISP()
{
    Text1->removeEventFilter(this);
}

void InpDISP::SetColumns()
{
    FlexGrid& grid = *InputGrid[GridIndex];
    grid.setCols(ui::DispCols);
    grid.setFormatString(QString::fromStdString(ui::DispFormatString));
}

ui::ColumnRule InpDISP::ColumnRuleOf(int, int col) const
{
    return ui::DispColumnRule(col);
}

std::optional<ui::RowProblem> InpDISP::CheckRow(const std::vector<std::string>& cells) const
{
    return ui::ValidateDispRow(cells);
}

void InpDISP::OK_Click() {}

bool InpDISP::CloseForm()
{
    const QString applied = QString::fromStdString(korvel::numtext::ShortForm(GroupCount));
    if (Tag() != "Init" && !Refused() && !m_countBusy && Text1->text() != applied && !LeaveCountBox()) return false;
    return InpTabbedGridTemplate::CloseForm();
}

// --- The groups -------------------------------------------------------------------------

int InpDISP::SplitIntoTabs()
{
    const ui::DispSplit split = ui::SplitGroupCards(core::KeywordRecords, core::KeywordRecordCount);
    GroupCount = static_cast<std::int16_t>(split.GroupCount);
    // The store holds every group whatever the number of tabs, so that groups
    // above a lowered count come back when it is raised again.
    return SplitCards(split.Rows, static_cast<std::int32_t>(split.Rows.size()) - 1, ui::DispMaxGroups);
}

std::vector<core::KeywordRecord> InpDISP::JoinStore(const ui::TabStore& store) const
{
    // Before the count box was first left, a model without groups still
    // keeps the nodes typed into group 1.
    int groups = GroupCount;
    if (groups < 1 && store.TabRowCount(1) > 0) groups = 1;
    return ui::JoinGroupTabs(store, groups);
}

void InpDISP::BuildTabs(int count)
{
    count = std::clamp(count, 1, ui::DispMaxGroups);
    AskingTabBar& bar = *TabStrip1;
    // The program's own selection asks nothing and announces nothing.
    struct Quiet {
        AskingTabBar& bar;
        std::function<bool()> before = std::exchange(bar.BeforeClick, nullptr);
        std::function<void()> click = std::exchange(bar.Click, nullptr);
        ~Quiet()
        {
            bar.BeforeClick = std::move(before);
            bar.Click = std::move(click);
        }
    } quiet{bar};
    if (bar.count() > 0 && bar.currentIndex() != 0) {
        // Inside a switch the tab strip selects the clicked tab afterwards.
        if (m_tabSwitching) bar.setCurrentIndex(0);
        else bar.RequestIndex(0);
    }
    while (bar.count() > count) bar.removeTab(bar.count() - 1);
    while (bar.count() < count) bar.addTab(QString::fromStdString(TabCaption(bar.count() + 1)));
}

// --- Activation and layout ----------------------------------------------------------------

void InpDISP::Form_Activate()
{
    const bool first = Tag() == "Init" && !Refused();
    // Still "Init": showing the count marks nothing changed.
    if (first) Text1->setText(QString::fromStdString(korvel::numtext::ShortForm(GroupCount)));
    InpTabbedGridTemplate::Form_Activate();
    if (first) Text1->setFocus();
}

void InpDISP::PlaceExtraControls()
{
    const ui::Twips tw(*this);
    const int rowTop = CANCEL->y();
    const int rowHeight = CANCEL->height();
    Label1->adjustSize();
    Label1->move(Frame[FrameIndex]->x() + tw.X(120), rowTop + (rowHeight - Label1->height()) / 2);
    Text1->move(Label1->x() + Label1->width() + tw.X(60), rowTop + (rowHeight - Text1->height()) / 2);
}

// --- The count box ------------------------------------------------------------------------

bool InpDISP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1) return InpTabbedGridTemplate::eventFilter(watched, event);
    bool filtered = false;
    const bool ran = korvel::Guarded(this, [&] {
        switch (event->type()) {
        case QEvent::KeyPress:
            filtered = ui::FormKeyPress(
                *static_cast<QKeyEvent*>(event), [this](std::int16_t& k, std::int16_t& s) { Form_KeyDown(k, s); },
                [this](int& ascii) { Text1_KeyPress(ascii); });
            return;
        case QEvent::FocusIn: Text1_GotFocus(); return;
        case QEvent::FocusOut: {
            // The window losing its activation (a message box, another
            // program) or a pop-up menu leaves the focus in the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
            Text1_LostFocus();
            return;
        }
        default: return;
        }
    });
    if (!ran) return event->type() == QEvent::KeyPress;
    return filtered;
}

void InpDISP::Text1_GotFocus()
{
    // After the click that brought the focus has placed the caret.
    QTimer::singleShot(0, Text1, [this] {
        if (Text1->hasFocus()) Text1->selectAll();
    });
    Text1->selectAll();
}

void InpDISP::Text1_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        FlexGrid& grid = *InputGrid[GridIndex];
        grid.setRow(1);
        grid.setCol(1);
        grid.setFocus();
        return;
    }
    if (KeyAscii == 8) return;
    if (!ui::CharAllowed(KeyAscii, "0")) KeyAscii = 0;
}

void InpDISP::Text1_Change()
{
    if (Tag() != "Init") Changed = true;
}

namespace {

// Sets a flag for the life of a scope.
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

void InpDISP::Text1_LostFocus()
{
    if (m_countBusy || Tag() == "Init" || Refused()) return;
    LeaveCountBox();
}

bool InpDISP::TabStrip1_BeforeClick()
{
    FlagScope switching(m_tabSwitching);
    if (Text1->hasFocus() && Tag() != "Init") {
        if (!LeaveCountBox()) return false;
        FlagScope busy(m_countBusy);
        InputGrid[GridIndex]->setFocus();
    }
    return InpTabbedGridTemplate::TabStrip1_BeforeClick();
}

bool InpDISP::LeaveCountBox()
{
    FlagScope busy(m_countBusy);
    // The shown tab is stored first: its rows belong to the group it shows.
    if (TabChanged && !CommitTab(false)) {
        Text1->setText(QString::fromStdString(korvel::numtext::ShortForm(GroupCount)));
        return false;
    }
    const int count = ui::GroupCountOfText(Text1->text().toStdString());
    const QString shown = QString::fromStdString(korvel::numtext::ShortForm(count));
    if (Text1->text() != shown) Text1->setText(shown);
    GroupCount = static_cast<std::int16_t>(count);

    BuildTabs(count);
    CurrentTab = 1;
    ShowTabFromFirstCell();
    return true;
}
