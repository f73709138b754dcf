// The input-item panel: its buttons, the menu rules of its load and unload,
// and the dispatch of a button to its input form.
#include "ui/main/frmInputMenu.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include <cmath>

#include "core/model.h"
#include "drawing/drawing_state.h"
#include "platform/qt/guarded.h"
#include "platform/ui_port.h"
#include "platform/utility.h"
#include "ui/main/command_words.h"
#include "ui/main/frmIcon.h"
#include "ui/main/menu_state.h"
#include "ui/main/menu_tree.h"

using namespace korvel;

namespace {

int Px(double twips, const QWidget* w) { return static_cast<int>(std::lround(TwipsToPixels(twips, w->logicalDpiX()))); }

}  // namespace

frmInputMenu::frmInputMenu(ui::InputPanelOwner* owner) : m_owner(owner)
{
    setObjectName(QStringLiteral("frmInputMenu"));
    setWindowTitle(QStringLiteral("入力項目"));
    setFixedSize(Px(1800, this), Px(5820, this));

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(Px(60, this), Px(120, this), Px(1680, this), Px(1815, this));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Px(60, this), Px(2040, this), Px(1680, this), Px(3675, this));

    const std::vector<std::string>& captions = ui::PanelButtonCaptions();
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        QGroupBox* frame = i < 4 ? Frame2 : Frame1;
        const int top = 240 + 360 * (i < 4 ? i : i - 4);
        auto* button = new QPushButton(QString::fromStdString(captions[i]), frame);
        button->setObjectName(QStringLiteral("Menu_%1").arg(i));
        button->setGeometry(Px(60, this), Px(top, this), Px(1575, this), Px(375, this));
        connect(button, &QPushButton::clicked, this, [this, i] { Guarded(this, [&] { Menu_Click(i); }); });
        Menu.push_back(button);
    }
    Form_Load();
}

frmInputMenu::~frmInputMenu() { Form_Unload(); }

void frmInputMenu::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    const ui::PanelLoadFacts facts = ui::ReadPanelLoadFacts();
    m_owner->InputPanelLoaded(facts);
    for (QPushButton* button : Menu) {
        if (ui::IsTableItemCaption(button->text().toStdString())) button->setEnabled(facts.modelPresent);
    }
    // A drawing window opened next draws the model from the keyword work files.
    drawing::ViewOpener = "frmInputMenu";
}

void frmInputMenu::PlaceAtTopLeft()
{
    if (QWidget* frame = parentWidget()) frame->move(0, 0);
}

void frmInputMenu::closeEvent(QCloseEvent* event)
{
    Guarded(this, [&] { Form_Unload(); });
    event->accept();
}

void frmInputMenu::Form_Unload()
{
    if (m_unloaded) return;
    m_unloaded = true;
    m_owner->InputPanelUnloaded();
}

void frmInputMenu::Menu_Click(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(Menu.size())) return;
    const std::string form = ui::PanelFormOf(Menu[Index]->text().toStdString());
    if (form.empty()) return;
    if (form == ui::LoadMenuForm) {
        m_owner->PopupLoadMenu(QCursor::pos());
        return;
    }
    if (form == "InpSPEC" && core::CurrentModel.AnalysisType == 3) {
        ui::MsgBox("平面格子梁モデルの場合は、強制変位は入力できません", ui::Buttons::Ok);
        return;
    }
    m_owner->ShowInputForm(form);
}
