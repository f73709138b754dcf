// The splash window: version text, manual path, the timed waits and the
// product title.
#include "ui/main/frmSplash.h"

#include <QEventLoop>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/paths.h"
#include "platform/folders.h"
#include "platform/qt/guarded.h"
#include "platform/qt/placement.h"
#include "platform/ui_port.h"
#include "ui/main/frmIcon.h"
#include "ui/main/version_text.h"

using namespace korvel;

int frmSplash::WaitMilliseconds = 2000;

frmSplash::frmSplash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("KORVEL Ｆｏｒ Ｗｉｎｄｏｗｓ"));
    setModal(true);

    fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    fraMainFrame->setFrameShape(QFrame::Box);
    picLogo = new QLabel(fraMainFrame);
    picLogo->setObjectName(QStringLiteral("picLogo"));

    const char* const productTexts[] = {"任意平面骨組", "応力解析・断面算定", "Windows 7 / 8.1 / 10 対応版"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(productTexts[i]), fraMainFrame);
        label->setObjectName(QStringLiteral("lblProductName_%1").arg(i));
        lblProductName.push_back(label);
    }
    const char* const platformTexts[] = {"", "Ver6"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(platformTexts[i]), fraMainFrame);
        label->setObjectName(QStringLiteral("lblPlatform_%1").arg(i));
        lblPlatform.push_back(label);
    }
    lblVersion = new QLabel(QStringLiteral("Version"), fraMainFrame);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblProductName[0]->setFont(big);
    lblProductName[1]->setFont(big);
    QFont ver = font();
    ver.setPointSizeF(ver.pointSizeF() * 1.4);
    ver.setBold(true);
    lblPlatform[1]->setFont(ver);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblProductName[0]);
    texts->addWidget(lblProductName[1]);
    texts->addSpacing(12);
    texts->addWidget(lblProductName[2]);
    texts->addStretch();
    texts->addWidget(lblPlatform[0]);
    texts->addWidget(lblPlatform[1]);
    texts->addWidget(lblVersion);
    auto* row = new QHBoxLayout(fraMainFrame);
    row->addWidget(picLogo, 0, Qt::AlignTop);
    row->addSpacing(16);
    row->addLayout(texts);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(fraMainFrame);

    Form_Load();
}

void frmSplash::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    core::VersionText = ui::ProgramVersionText();
    core::ManualPath = (folders::ProgramFolder() / "マニュアル.pdf").string();
    lblVersion->setText(QString::fromStdString(core::VersionText));
    const QPixmap logo = frmIcon::Logo();
    if (!logo.isNull()) picLogo->setPixmap(logo);
    adjustSize();
    zentil::CenterForm(*this);
}

void frmSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated) return;
    m_activated = true;
    QTimer::singleShot(0, this, &frmSplash::FirstActivation);
}

void frmSplash::FirstActivation()
{
    // The splash closes even when its waits fail, so that start-up goes on.
    Guarded(this, [&] {
        {
            ui::BusyCursor busy;
            WaitProcessingEvents(WaitMilliseconds);
        }
        core::ProductTitle = "ＫＯＲＶＥＬ For Windows";
        {
            ui::BusyCursor busy;
            WaitProcessingEvents(WaitMilliseconds);
        }
    });
    accept();
}

void frmSplash::WaitProcessingEvents(int milliseconds)
{
    if (milliseconds <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
