// The Design menu's end-to-end frame with a member of each material (RC
// columns, a steel girder, a timber truss) and the typing of a grid cell as a
// user types it.
#pragma once

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

#include "design/steel/combination_file.h"
#include "design/steel/steel_condition_file.h"
#include "design/steel/steel_records.h"
#include "platform/qt/flex_grid.h"

namespace korvel::test::design_e2e {

// The fixture's frame with its girder (element 3) of steel: H-400x200x8x13.
inline const std::vector<std::string> MixedModelLines = {
    "@TITL", "ＲＣ柱と鉄骨梁と木造トラス", "@CONT", "1,2,1,0", "@UNIT", "1,1,9.80665,0",
    "@NODE", "1,0,0,1,1,1", "2,6,0,1,1,1", "3,0,4,0,0,0", "4,6,4,0,0,0", "5,3,5.5,0,0,0",
    "@ELEM", "1,1,3,0,0,1", "2,2,4,0,0,1", "3,3,4,0,0,4", "4,3,5,0,0,3", "5,5,4,0,0,3",
    "@SECT", "1,1,50,50,1.2,0,1,21000,0", "3,7,38,184,1.2,0,1,10000,0,208,S･P･F 1級",
    "4,2,400,200,8,13,1,205000,0",
    "@PLOD", "2,3,50,0,0",
    "@ELOD", "1,3,-20,0,0,1,1",
};

// Types the text into whatever has the focus, one key at a time, and ends
// it with Enter, as a user does in a grid. It lets pending events run: in a
// scripted click's step it belongs to the window's last click.
inline void TypeIntoCell(platform::FlexGrid& grid, int row, int col, const QString& text)
{
    grid.window()->activateWindow();
    QApplication::processEvents();
    grid.setFocus();
    grid.setRow(row);
    grid.setCol(col);
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus != nullptr ? focus : &grid, QString(ch));
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &grid, Qt::Key_Return);
}

// Steel conditions with one combination, the dead load (long-term).
inline void WriteDeadLoadSteelConditions()
{
    steel::SteelCondRec cond;
    steel::SetDefaultSteelConditions(cond);
    cond.FCH = 235;
    cond.SizeFor(2, 1);
    cond.Factor.At(1, 1) = 1;
    steel::WriteSteelConditions(cond);
    steel::WriteSteelCombinations(cond);
}

}  // namespace korvel::test::design_e2e
