// The open drawing windows and the ways other windows open and redraw them.
#include "ui/drawing_window/model_windows.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "core/view_data.h"
#include "platform/qt/frmIcon.h"
#include "platform/qt/guarded.h"
#include "ui/drawing_window/model_data.h"
#include "ui/input/input_form_host.h"

namespace korvel::ui::drawing_window {

namespace {

QMdiArea* AreaOf(QWidget* main)
{
    if (main == nullptr) return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(main)) return area;
    return main->findChild<QMdiArea*>();
}

// Drops a window from the list as soon as it closes: the window itself goes
// only with the deferred delete, and until then it must be neither found by
// its caption nor redrawn nor picked.
class CloseWatch : public QObject {
public:
    CloseWatch(ModelWindows& windows, Model& window) : QObject(&window), m_windows(windows), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Close) {
            Guarded(&m_window, [&] { m_window.RememberPlace(); });
            m_windows.Remove(&m_window);
            m_window.Detach();
        }
        return false;
    }

private:
    ModelWindows& m_windows;
    Model& m_window;
};

}  // namespace

ModelWindows::ModelWindows()
{
    MainWindow = []() -> QWidget* { return InputFormHostRegistered() ? &TheInputFormHost().MainWindow() : nullptr; };
}

ModelWindows::~ModelWindows()
{
    const std::vector<Model*> open = m_windows;
    m_windows.clear();
    for (Model* w : open) w->Detach();
}

std::vector<std::string> ModelWindows::ModelWindowCaptions() const
{
    std::vector<std::string> captions;
    for (const Model* w : m_windows) captions.push_back(w->Caption());
    return captions;
}

Model* ModelWindows::WindowWithCaption(const std::string& caption) const
{
    for (Model* w : m_windows)
        if (w->Caption() == caption) return w;
    return nullptr;
}

void ModelWindows::Remove(Model* window)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

void ModelWindows::OpenModelWindow(const ModelWindowRequest& request)
{
    QWidget* main = MainWindow ? MainWindow() : nullptr;
    QMdiArea* area = AreaOf(main);
    auto* window = new Model(this, Surfaces);
    window->DiagramType = request.DiagramType;
    window->LoadCase = request.LoadCase;
    window->IsStructure = request.IsStructure;
    window->OpenerName = request.Opener;
    window->SetCaption(request.Caption);
    m_windows.push_back(window);
    window->installEventFilter(new CloseWatch(*this, *window));
    QMdiSubWindow* sub = nullptr;
    if (area != nullptr) {
        sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(frmIcon::Icon());
        sub->resize(640, 480);
        QObject::connect(area, &QMdiArea::subWindowActivated, window, [window, sub](QMdiSubWindow* active) {
            Guarded(window, [&] {
                if (active == sub) window->Form_Activate();
                else window->Form_Deactivate();
            });
        });
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setParent(nullptr);
    }
    try {
        window->Form_Load(main, area != nullptr ? area->viewport() : nullptr);
    } catch (...) {
        // a window that did not load leaves neither a list entry nor a hidden sub-window
        Remove(window);
        if (sub != nullptr) delete sub;
        else delete window;
        throw;
    }
    if (sub != nullptr) {
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        window->show();
    }
    // The first activation draws once and starts the pan mode.
    if (window->Tag == "Init") window->Form_Activate();
}

bool ModelWindows::DrawModel(const std::string& caption, std::int16_t flags)
{
    Model* w = WindowWithCaption(caption);
    if (w == nullptr) {
        // A window that shows its mode after its caption.
        const std::string open = OpenModelWindowCaption(*this, caption);
        if (!open.empty()) w = WindowWithCaption(open);
    }
    return w != nullptr && w->Redraw(flags);
}

void ModelWindows::ShowSelectLoadCase(std::string& tag, int)
{
    // The selection dialog is the view windows' (registered in front of
    // these); here the request ends as the dialog's Cancel does.
    tag.clear();
}

void ModelWindows::ShowInputModelWindow()
{
    for (const Model* w : m_windows)
        if (w->Caption().find(InputModelCaption) != std::string::npos) return;
    ModelWindowRequest request;
    request.IsStructure = false;
    request.DiagramType = 0;
    request.LoadCase = 0;
    request.Caption = InputModelCaption;
    request.Opener = "frmInputMenu";
    // The first draw runs while the window opens: it rereads the model and
    // fits it to the new window, whatever the forms left in the flags.
    core::DrawFlags = -1;
    OpenModelWindow(request);
    if (core::DrawFlags != 0) DrawModel(request.Caption, core::DrawFlags);
}

bool ModelWindows::DrawModel(std::int16_t flags, int readFlag)
{
    for (Model* w : m_windows) {
        if (w->Caption().find(InputModelCaption) != std::string::npos) return w->Redraw(flags, readFlag);
    }
    return false;
}

void ModelWindows::SetMouseInputTarget(MouseInputForm& form, int mode)
{
    ModelData::SetMouseInputTarget(m_windows, form, mode);
}

void ModelWindows::SetMouseInputTarget() { ModelData::SetMouseInputTarget(m_windows); }

}  // namespace korvel::ui::drawing_window
