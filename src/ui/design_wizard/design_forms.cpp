// The program's design forms, handed to the Design menu's wizards.
#include "ui/design_wizard/design_forms.h"

#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

#include <memory>

#include "ui/design/rc/DesCndnRC.h"
#include "ui/design/rc/DesLdCRC.h"
#include "ui/design/rc/DesListRC.h"
#include "ui/design/steel/DesCndnS.h"
#include "ui/design/steel/DesLdCS.h"
#include "ui/design/steel/DesListS.h"
#include "ui/design/timber/DesCndnWood.h"
#include "ui/design/timber/DesListWood.h"
#include "ui/design/common/current_results.h"
#include "core/model.h"
#include "core/model_units.h"
#include "core/view_data.h"
#include "ui/main/design_wizard.h"
#include "ui/main/main_windows.h"

namespace korvel::ui {

namespace {

// The timber list's print button: the text print preview of the kind it stored.
class PreviewListingPrint : public design::timber::WoodListingPrint {
public:
    void ShowTextPrint() override { ThePrintWindows().ShowPrintPreview(); }
};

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

// The design drawing window ("Model") that the wizard opened before the list
// goes beside the list, in the room the main window has to the list's right;
// with too little room the list gives the drawing the right third.
QWidget* WithDrawingBeside(QWidget* list)
{
    auto* listSub = list != nullptr ? qobject_cast<QMdiSubWindow*>(list->parentWidget()) : nullptr;
    QMdiArea* area = listSub != nullptr ? listSub->mdiArea() : nullptr;
    if (area == nullptr) return list;
    QMdiSubWindow* drawing = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub != listSub && sub->widget() != nullptr && sub->widget()->objectName() == "Model") drawing = sub;
    if (drawing == nullptr) return list;
    const int width = area->viewport()->width();
    const int least = std::max(width / 3, 1);
    QRect listRect = listSub->geometry();
    if (width - listRect.right() - 1 < least) {
        listRect.moveLeft(0);
        listRect.setWidth(std::max(width - least, 1));
        listSub->setGeometry(listRect);
    }
    const int left = listRect.right() + 1;
    const QRect place(left, listRect.top(), std::max(width - left, 1), listRect.height());
    if (drawing->geometry() == place) return list;
    drawing->setGeometry(place);
    // The drawing was fitted to the size the window opened with; in its
    // place beside the list it is fitted again, so that the whole frame and
    // its title line show.
    if (DrawingWindowsRegistered()) {
        const std::string caption = OpenModelWindowCaption(
            TheDrawingWindows(), list->objectName() == QLatin1String(RcListName) ? RcDesignModelCaption
                                                                                  : SteelDesignModelCaption);
        if (!caption.empty()) TheDrawingWindows().DrawModel(caption, 12);
    }
    return list;
}

// A design goes on with the analysed model: each of its windows shows the
// units of the design it is handed (TakeAnalysedModelForDesign).
template <class Design>
void TakeAnalysedModel(Design& design)
{
    TakeAnalysedModelForDesign();
    design.Model = core::ModelUnitsOf(core::CurrentModel);
}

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
    // One steel design, kept between the steps: the conditions and
    // combinations the dialogs fill, the member rows of the list and the
    // ratios of its runs.
    auto steel = std::make_shared<korvel::steel::SteelDesign>();
    forms.SteelConditions = [steel](forms::OpenerTag& opener, QWidget* parent) {
        TakeAnalysedModel(*steel);
        DesCndnS dialog(opener, *steel, parent);
        dialog.exec();
    };
    forms.SteelLoadCombinations = [steel](forms::OpenerTag& opener, QWidget* parent) {
        TakeAnalysedModel(*steel);
        ShowWindowModally(new DesLdCS(opener, *steel, parent));
    };
    forms.SteelList = [steel](forms::OpenerTag& opener, QWidget* parent) -> QWidget* {
        TakeAnalysedModel(*steel);
        return WithDrawingBeside(design::steel::forms::DesListS::Open(opener, *steel, parent));
    };
    // One RC design, kept between the steps in the same way.
    auto rc = std::make_shared<design::rc::RcDesign>();
    forms.RcLoadCases = [rc](forms::OpenerTag& opener, QWidget* parent) {
        TakeAnalysedModel(*rc);
        design::rc::forms::DesLdCRC dialog(opener, *rc, parent);
        dialog.exec();
    };
    forms.RcConditions = [rc](forms::OpenerTag& opener, QWidget* parent) {
        TakeAnalysedModel(*rc);
        design::rc::forms::DesCndnRC dialog(opener, *rc, parent);
        dialog.exec();
    };
    forms.RcList = [rc](forms::OpenerTag& opener, QWidget* parent) -> QWidget* {
        TakeAnalysedModel(*rc);
        return WithDrawingBeside(design::rc::forms::DesListRC::Open(opener, *rc, parent));
    };
    // One timber design, kept between the conditions and the member list.
    auto timber = std::make_shared<design::timber::WoodDesignRec>();
    forms.TimberConditions = [timber](forms::OpenerTag& opener, QWidget* parent) {
        TakeAnalysedModelForDesign();
        design::timber::DesCndnWood::Open(opener, *timber, parent);
    };
    auto print = std::make_shared<PreviewListingPrint>();
    forms.TimberList = [timber, print](forms::OpenerTag& opener, QWidget* parent) {
        TakeAnalysedModelForDesign();
        design::timber::DesListWood::Open(opener, *timber, *print, parent);
    };
    return forms;
}

}  // namespace korvel::ui
