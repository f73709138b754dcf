// The steel design conditions dialog "鉄骨断面算定条件の入力": the global
// options of the steel member check and the defaults of new member rows,
// kept in DSN.S2. The answer ("ON" for 次へ, "END" for 終了 or the close box)
// goes into the opener's Tag.
#pragma once

#include <QDialog>

#include "core/forms/opener_tag.h"
#include "design/steel/steel_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DesCndnS : public QDialog {
    Q_OBJECT

public:
    // Builds the dialog and runs Form_Load (DSN.S2 is read here into the
    // design's conditions, which 次へ fills).
    DesCndnS(korvel::forms::OpenerTag& opener, korvel::steel::SteelDesign& design, QWidget* parent = nullptr);

    QCheckBox* chkIWELD = nullptr;
    QCheckBox* chkIHABA = nullptr;
    QCheckBox* chkJFACE = nullptr;
    QGroupBox* Frame1 = nullptr;  // "Ｈ形鋼、溝形鋼"
    QCheckBox* chkIWEB = nullptr;
    QCheckBox* chkCHUU = nullptr;
    QCheckBox* SkijyunNen = nullptr;
    QGroupBox* Frame2 = nullptr;  // "ﾃﾞﾌｫﾙﾄ値"
    QLineEdit* txtGASSL = nullptr;
    QLineEdit* txtGASSR = nullptr;
    QLineEdit* txtSCARAP = nullptr;
    QComboBox* cmbFCH = nullptr;
    QLabel* Label8 = nullptr;
    QGroupBox* Frame3 = nullptr;  // "印刷条件"
    QCheckBox* AllCasePrint = nullptr;
    QPushButton* cmdSetDefault = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSetDefault_Click();

protected:
    // Esc and a close from the window frame count as 終了.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    korvel::forms::OpenerTag& m_opener;
    korvel::steel::SteelDesign& m_design;
    bool m_closing = false;
};
