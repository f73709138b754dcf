// The diagram and load-case selection dialog: which diagrams of which load
// cases the print preview prints, for one diagram kind (one column of
// load-case boxes) or as a batch of all five kinds (five columns, the page
// layout, the orientation and the page break). Its OK writes the print
// selection file, stores the print kind -100 and shows the preview.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvel::ui {

// A control's place in its container, in twips.
struct TwipRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// A frame that reports a double-click on itself.
class DoubleClickFrame : public QGroupBox {
public:
    DoubleClickFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}
    std::function<void()> DoubleClicked;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// One page-layout picture: its background (the window colour until it is
// first chosen, then cyan while chosen and white after) under the sketch of
// its layout, repainted from that state.
class LayoutPicture : public QWidget {
public:
    LayoutPicture(int index, QWidget* parent);
    enum class Back { Window, White, Cyan };
    Back Background() const { return m_back; }
    void SetBackground(Back back);
    QColor BackColor() const;
    std::function<void()> Clicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    Back m_back = Back::Window;
    bool m_pressed = false;
};

class frmSelctLC : public QDialog {
public:
    // Runs the Load: takes the diagram type from `tag` ("1" to "5" one kind,
    // "-1" the batch) and empties it, builds one box per load case of the
    // model shown (`loadCaseCount` of them; without it, the open model's)
    // and, for a batch, restores the last batch.
    explicit frmSelctLC(std::string& tag, QWidget* parent = nullptr);
    frmSelctLC(std::string& tag, int loadCaseCount, QWidget* parent = nullptr);

    // Shows the print preview modally (the program's preview with its
    // printer settings); by default a plain preview over the dialog. True
    // when the preview closed because the user cancelled its page build.
    std::function<bool()> ShowPreview;

    // --- State ---
    std::int16_t PrintDiagramType = 0;
    std::int16_t PrintLayoutIndex = 0;

    // --- Controls, under their names; arrays indexed as the boxes (box i is
    // load case i + 1) ---
    QPushButton* OK = nullptr;
    QPushButton* CANCEL = nullptr;
    DoubleClickFrame* Frame1 = nullptr;  // "荷重条件"
    QGroupBox* Frame2 = nullptr;         // "一括印刷"
    std::array<DoubleClickFrame*, 5> FrameOfKind{};  // Frame3 to Frame7, kinds 1 to 5
    DoubleClickFrame*& Frame3 = FrameOfKind[0];
    DoubleClickFrame*& Frame4 = FrameOfKind[1];
    DoubleClickFrame*& Frame5 = FrameOfKind[2];
    DoubleClickFrame*& Frame6 = FrameOfKind[3];
    DoubleClickFrame*& Frame7 = FrameOfKind[4];
    QGroupBox* Frame8 = nullptr;  // "印刷レイアウト"
    QGroupBox* Frame9 = nullptr;  // "印刷の向き"
    std::vector<QCheckBox*> Check1;
    std::array<std::vector<QCheckBox*>, 5> ColumnOfKind;  // Check2 to Check6, kinds 1 to 5
    std::vector<QCheckBox*>& Check2 = ColumnOfKind[0];
    std::vector<QCheckBox*>& Check3 = ColumnOfKind[1];
    std::vector<QCheckBox*>& Check4 = ColumnOfKind[2];
    std::vector<QCheckBox*>& Check5 = ColumnOfKind[3];
    std::vector<QCheckBox*>& Check6 = ColumnOfKind[4];
    QCheckBox* Check7 = nullptr;  // "図の種別が変わる毎に改ページを行う"
    std::array<QPushButton*, 2> Command1{};   // "全選択", "全解除"
    std::array<QRadioButton*, 2> Option1{};   // "縦", "横"
    std::array<LayoutPicture*, 6> Picture1{};

    // A control's place in its container and the client area, in twips.
    const TwipRect& Place(const QWidget* control) const;
    double ClientWidth() const { return m_clientWidth; }
    double ClientHeight() const { return m_clientHeight; }

    // --- Handlers ---
    void FrameDoubleClick(std::vector<QCheckBox*>& column);
    void Command1_Click(int Index);
    void Option1_Click(int Index);
    void Picture1_Click(int Index);
    // Repaints picture Index with its sketch (other indexes do nothing).
    void DrawLayoutSketch(int Index);
    void OK_Click();
    void CANCEL_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void Form_Load(std::string& tag);
    void LayOutBatch();
    void LayOutSingle();
    void RestoreBatch();
    void ExtendColumn(std::vector<QCheckBox*>& column, int loadCase, double gap);
    void SetPlace(QWidget* control, const TwipRect& place);
    void SetClientSize(double width, double height);
    bool WriteSelection();

    int m_loadCaseCount = 0;
    std::map<const QWidget*, TwipRect> m_places;
    double m_clientWidth = 0;
    double m_clientHeight = 0;
};

// Shows the dialog modally over the active window for the diagram type in
// `tag`, which it empties, and a model of `loadCaseCount` load cases;
// `preview` shows the print preview.
void ShowSelectLoadCase(std::string& tag, int loadCaseCount, std::function<bool()> preview);

}  // namespace korvel::ui
