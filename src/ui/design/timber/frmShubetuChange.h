// The bulk change of timber member kinds: asks for a range of member
// positions and a kind and hands them over (wood_bulk_kind.h); the member
// list makes the change.
#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::design::timber {

class frmShubetuChange : public QDialog {
    Q_OBJECT

public:
    explicit frmShubetuChange(QWidget* parent = nullptr);

    std::array<QLabel*, 3> Label1{};
    std::array<QLabel*, 2> Label2{};
    std::array<QLineEdit*, 2> Text1{};
    QComboBox* Combo1 = nullptr;
    std::array<QPushButton*, 2> Cmnd{};

    void Cmnd_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace korvel::design::timber
