// The program's design forms, handed to the Design menu's wizards.
#include "ui/design_wizard/design_forms.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include <memory>

#include "core/forms/form_placement.h"
#include "design/rc/forms/DesCndnRC.h"
#include "design/rc/forms/DesLdCRC.h"
#include "design/rc/forms/DesListRC.h"
#include "design/steel/forms/DesCndnS.h"
#include "design/steel/forms/DesLdCS.h"
#include "design/timber/forms/DesCndnWood.h"
#include "design/timber/forms/DesListWood.h"
#include "drawing/drawing_state.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "ui/input/input_form_host.h"
#include "ui/main/main_windows.h"

namespace korvel::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The timber list's print button: the text print preview of the kind it stored.
class PreviewListingPrint : public design::timber::WoodListingPrint {
public:
    void ShowTextPrint() override { ThePrintWindows().ShowPrintPreview(); }
};

QMdiArea* AreaOf(QWidget* main)
{
    if (main == nullptr) return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(main)) return area;
    return main->findChild<QMdiArea*>();
}

}  // namespace

namespace {

// Ends the modal wait when the window is hidden without being closed.
class HideWatch : public QObject {
public:
    explicit HideWatch(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

}  // namespace

void ShowWindowModally(QWidget* window)
{
    QPointer<QWidget> guard(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatch watch(loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->installEventFilter(&watch);
    window->show();
    if (guard && guard->isVisible()) loop.exec();
    if (guard) {
        guard->removeEventFilter(&watch);
        // Hidden but not closed: it goes all the same, as a closed dialog does.
        delete guard.data();
    }
}

DesignForms ProgramDesignForms()
{
    DesignForms forms;
    forms.SteelConditions = [](forms::OpenerTag& opener, QWidget* parent) {
        DesCndnS dialog(opener, parent);
        dialog.exec();
    };
    forms.SteelLoadCombinations = [](forms::OpenerTag& opener, QWidget* parent) {
        ShowWindowModally(new DesLdCS(opener, parent));
    };
    // STAND-IN until the steel member list is built: DesListS::Open goes here.
    forms.SteelList = [](forms::OpenerTag& opener, QWidget* parent) -> QWidget* {
        return DesignListStandIn::Open(opener, SteelListName, "鉄骨断面算定　部材リスト", parent);
    };
    forms.RcLoadCases = [](forms::OpenerTag& opener, QWidget* parent) {
        design::rc::forms::DesLdCRC dialog(opener, parent);
        dialog.exec();
    };
    forms.RcConditions = [](forms::OpenerTag& opener, QWidget* parent) {
        design::rc::forms::DesCndnRC dialog(opener, parent);
        dialog.exec();
    };
    forms.RcList = [](forms::OpenerTag& opener, QWidget* parent) -> QWidget* {
        return design::rc::forms::DesListRC::Open(opener, parent);
    };
    forms.TimberConditions = [](forms::OpenerTag& opener, QWidget* parent) {
        design::timber::DesCndnWood::Open(opener, parent);
    };
    auto print = std::make_shared<PreviewListingPrint>();
    forms.TimberList = [print](forms::OpenerTag& opener, QWidget* parent) {
        design::timber::DesListWood::Open(opener, *print, parent);
    };
    return forms;
}

// --- The stand-in member list -------------------------------------------------------

DesignListStandIn::DesignListStandIn(forms::OpenerTag& opener, const std::string& listName,
                                     const std::string& caption, QWidget* parent)
    : QWidget(parent), m_opener(opener)
{
    setObjectName(Q(listName));
    setWindowTitle(Q(caption + "（仮）"));
    setWindowIcon(frmIcon::Icon());
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(Q("部材リストはまだ使用できません。\n「戻る」で前の画面に戻り、「終了」で断面算定を終了します。"), this);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdCancel = new QPushButton(Q("戻る"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdEnd = new QPushButton(Q("終了"), this);
    cmdEnd->setObjectName("cmdEnd");
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdEnd);
    layout->addLayout(buttons);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Leave("BACK"); }); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { Guarded(this, [&] { Leave("END"); }); });
    // As the member list: the drawing windows draw for it, the menus know it.
    drawing::ViewOpener = listName;
    if (InputFormHostRegistered()) {
        TheInputFormHost().MemberListLoaded();
        m_loaded = true;
    }
}

DesignListStandIn::~DesignListStandIn()
{
    if (m_loaded && InputFormHostRegistered()) Guarded(nullptr, [] { TheInputFormHost().MemberListUnloaded(); });
}

QWidget* DesignListStandIn::Open(forms::OpenerTag& opener, const std::string& listName, const std::string& caption,
                                 QWidget* parent)
{
    auto* list = new DesignListStandIn(opener, listName, caption);
    if (QMdiArea* area = AreaOf(parent)) {
        QMdiSubWindow* sub = area->addSubWindow(list);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(frmIcon::Icon());
        sub->resize(480, 160);
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        list->setParent(parent, Qt::Window);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->show();
    }
    return list;
}

void DesignListStandIn::Leave(const char* answer)
{
    if (m_leaving) return;
    m_leaving = true;
    m_opener.SetTag(answer);
    core::FormFrame(*this).close();
}

void DesignListStandIn::closeEvent(QCloseEvent* event)
{
    // The close box leaves the design, as 終了 does.
    if (!m_leaving) {
        m_leaving = true;
        Guarded(this, [&] { m_opener.SetTag("END"); });
    }
    event->accept();
}

}  // namespace korvel::ui
