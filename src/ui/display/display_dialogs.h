// Showing the display-option and display-range dialogs: each shows its
// dialog modally and returns DisplayDialogOk (whether the user confirmed).
#pragma once

class QWidget;

namespace korvel::ui {

// "表示属性設定(モデル図)"; its layout follows the setting
// 属性設定/入力/DiagramType, which the opener stores first.
bool ShowDispOption(QWidget* parent);
// "表示属性設定（解析結果表示用）"; the result settings are read from
// LOADEST1.PRM first when nothing has filled them in this run.
bool ShowDispOptionAna(QWidget* parent);
// "表示属性設定（断面算定用）"; the design settings likewise from DESGNEST.PRM.
bool ShowDispOptionDesgn(QWidget* parent);
// "表示範囲設定".
bool ShowSetLimit1(QWidget* parent);

// The main window's view-option items: 1 the model dialog, 2 the result dialog.
bool ShowDisplayOptions(int index);
// The print preview's "表示属性設定": the model dialog for load-check figures
// (kind 1), the result dialog for any other kind or a batch.
bool ShowPreviewDisplayOptions(int diagramKind);

}  // namespace korvel::ui
