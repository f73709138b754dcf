// The definition-information popup "定義情報": the input data of the node or
// element that the drawing window's definition pick found.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace korvel::ui::drawing_window {

struct DefinitionRow {
    std::string caption;
    std::string value;
};

// The frame caption and rows for a "kind,position" text: kind 1 the node in
// OpenModelView.Nodes[position] (five rows), kind 2 the element in
// OpenModelView.Elements[position] (three rows). A position without an entry gives
// the first row with an empty value.
struct DefinitionInfo {
    std::string frameCaption;
    std::vector<DefinitionRow> rows;
};
DefinitionInfo DefinitionInfoOf(const std::string& definitionInfoText);

// Places in twips; the label tops are relative to the frame, the frame and
// the button relative to the window, the window's size is its outer size.
struct DefinitionLayout {
    std::vector<int> rowTops;
    int rowHeight = 180;
    int captionLeft = 240;
    int valueRight = 2415;  // the designed value label's right edge
    int frameLeft = 120, frameTop = 120, frameWidth = 0, frameHeight = 0;
    int backLeft = 0, backTop = 0, backWidth = 1095, backHeight = 375;
    int windowWidth = 0, windowHeight = 0;
};
DefinitionLayout LayoutDefinitionRows(int rowCount);

class InpShowDefine : public QDialog {
public:
    // Builds the rows from ModelData::DefinitionInfoText.
    explicit InpShowDefine(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    std::vector<QLabel*> Label1;
    std::vector<QLabel*> LabelVal;
    QPushButton* BACK = nullptr;
    DefinitionLayout Layout;

private:
    void Form_Load();
};

// Shows the popup modally (tests may replace it).
void ShowDefinitionInfo(QWidget* parent);

}  // namespace korvel::ui::drawing_window
